#pragma once

#include "engine/core/Vector.h"
#include "world/level/MeshWorld.h"

class Board;
class MeshCollision;

// A floor section that falls away once the small saw reaches it.
class Fallout : public MeshWorld {
public:
    Fallout(Board* board, const Vector& position, MeshWorld* geometry);

    bool Update() override;
    void Fall();

    Board* board;              // not owned
    MeshCollision* collision;  // the board's once placed as a collider
    Vector position;
    float fallSpeed = 0.0f;
};
