#pragma once

#include "game/objects/LevelObject.h"

class Texture;

// A notice board sunk below the track that pops up when a player's ball comes near: it rises
// into place within 36 ticks with the "popup" sound and stays.
class Sign : public LevelObject {
public:
    static constexpr float kSunkDepth = 300.0f;
    static constexpr int kPictureMaterial = 2;

    Sign(Board* board, MeshWorld* mesh, MeshCollision* shape, float x, float y, float z, float angleX, float angleY,
         float angleZ);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;
    // Turned to its marker and lift below its place.
    void Place();

    float lift = kSunkDepth;
    Vector position;
    float angles[3];
    bool popped = false;
    Texture* picture = nullptr;   // not owned; none: the mesh's own picture
};
