#pragma once

#include "game/objects/LevelObject.h"

// A bridge piece that, once knocked loose, tumbles and falls for ever.
class FallingBridge : public LevelObject {
public:
    FallingBridge(Board* board, const Vector& position, MeshWorld* geometry);

    bool Update() override;
    // Knocked loose: it falls with this velocity, turning by tiltSpeed degrees a tick.
    void KnockLoose(const Vector& velocity, float tiltSpeed);

    Vector position;
    bool dirty = true;
    Vector velocity;
    float tilt = 0.0f;
    float tiltSpeed = 0.0f;
    bool falling = false;
};
