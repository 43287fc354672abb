#pragma once

#include "engine/core/Vector.h"
#include "world/level/MeshWorld.h"

class Ball;
class Board;
class Matrix;
class MeshCollision;
class Sound;
struct GlobalResources;

// What every level object shares: a mesh world that a board builds from a marker of its
// level, attaches to the level world (so it is drawn with it) and, when the board lists it,
// updates once a tick before the balls move (Update returns false to leave that list).
//
// Geometry is a shared instance of a loaded world, a world file of its own, or an empty
// world for objects that draw models themselves. A collision copy, when the object has one,
// shares the object's one transform, so moving the object moves what the balls hit.
class LevelObject : public MeshWorld {
public:
    // An empty world: the object draws models of its own.
    explicit LevelObject(Board* board);
    // A shared instance of geometry a board or the game loaded.
    LevelObject(Board* board, MeshWorld* geometry);
    // A world of its own, loaded by name.
    LevelObject(Board* board, const char* worldName);
    // A collision copy the board never took is the object's own: it goes with the object.
    ~LevelObject() override;

    // The board is about to delete the ball: nothing of the object may keep pointing at it.
    virtual void ForgetBall(Ball* ball) { (void)ball; }
    // Whether a touched collision mesh (any node of one) is this object's: a copy built from
    // the object has the object as its root, a shared clone is compared with the stored copy.
    virtual bool OwnsCollision(const MeshCollision* touched) const;

    // The collision copy balls collide with, or null; the board owns it once it is placed
    // (AttachCollider), else the object does.
    MeshCollision* collision = nullptr;

    // Makes every node of a collision mesh use the given transform (deleting its own).
    static void FollowTransform(MeshCollision* copy, Matrix* transform);

protected:
    // A collision copy built from the object, sharing its transform; kept as collision.
    MeshCollision* BuildCollision();
    // A shared clone of a loaded collision mesh that follows this object; kept as collision.
    MeshCollision* CloneCollision(MeshCollision* source);
    // The transform becomes the given one (rotations first, then the translation).
    void Place(const Matrix& placement);

    // A random whole number below n from the one generator, with a random sign when asked.
    static int RandomBelow(int n, bool maybeNegative = false);
    // The signed draw as a float, for jitters and offsets.
    static float RandomOffset(int n) { return float(RandomBelow(n, true)); }
    // A direction or a point carried through a transform.
    static Vector TurnedBy(const Matrix& m, const Vector& direction);
    static Vector MovedBy(const Matrix& m, const Vector& point);

    const GlobalResources& Resources() const;
    // Moves the projection's near and far planes by the same amount (and back with -by), so a
    // flat piece drawn on a surface wins the depth test.
    void ShiftPlanes(float by) const;
    float DistanceVolume(const Vector& at) const;
    // Sound::PlayAt; nothing for a sound that is not loaded.
    static void PlayAt(Sound* sound, const Vector& at, float volume);
    // Sound::Play at the distance volume of a point, scaled.
    void PlayNear(Sound* sound, const Vector& at, float scale = 1.0f) const;

    Board* board;   // not owned
};
