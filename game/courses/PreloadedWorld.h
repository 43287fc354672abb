#pragma once

class Graphics;
class MeshCollision;
class MeshWorld;

// A world a race board loads for one of its pieces, with the collision mesh that follows it.
// The board keeps both until a marker hands them over as its object and collider; from then on
// the board's attached objects and colliders own them.
class PreloadedWorld {
public:
    // A world that cannot be loaded ends the program with "COULD NOT LOAD".
    PreloadedWorld(Graphics* graphics, const char* name, bool withCollision);
    ~PreloadedWorld();
    PreloadedWorld(const PreloadedWorld&) = delete;
    PreloadedWorld& operator=(const PreloadedWorld&) = delete;

    // The world as the marker's object and, when solid, its collision mesh as the collider.
    // The piece is single: once handed, later markers get nothing.
    void Hand(MeshWorld** object, MeshCollision** collider, bool solid = true);
    bool Handed() const { return worldHanded; }

    MeshWorld* world;
    MeshCollision* collision = nullptr;

private:
    bool worldHanded = false;
    bool collisionHanded = false;
};
