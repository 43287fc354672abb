#pragma once

#include "game/objects/LevelObject.h"

// A floor panel that tips up, holds and falls back on a cycle. At rest it is neither drawn nor
// solid: the level's own floor shows in its place. Its collision copy is its own (a clone of
// the board's tipper collision, which it keeps) and it makes it solid only while it is tipped.
class Tipper : public LevelObject {
public:
    enum State { Resting = 0, TippingUp = 1, Holding = 2, FallingBack = 3 };

    Tipper(Board* board, const Vector& position, const float angles[3], MeshWorld* geometry, MeshCollision* shape);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;

    Vector position;
    float angles[3];
    float tilt = 0.0f;
    float lastTilt = -9999.0f;
    int state = Resting;
    float targetTilt = 0.0f;
    int32_t timer;
};
