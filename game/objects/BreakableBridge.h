#pragma once

#include "engine/core/Vector.h"
#include "game/objects/LevelObject.h"

// A bridge piece that cracks when a saw passes, hangs a moment and falls away.
class BreakableBridge : public LevelObject {
public:
    // A shared instance of the board's bridge world, turned by the marker's heading.
    BreakableBridge(Board* board, const Vector& position, float heading, MeshWorld* geometry);

    bool Update() override;
    // Cracks: the bridge tilts, drops a little and starts its count to the fall (once).
    void Break();

    Vector position;
    float heading;
    float tilt = 0.0f;
    float fallSpeed = 0.0f;
    int timer = 100;
    float tiltSign = 1.0f;

private:
    void Turn();
};
