#pragma once

#include "engine/core/Vector.h"
#include "game/objects/LevelObject.h"

// A bridge piece that cracks when a saw passes, hangs a moment and falls away.
class BreakableBridge : public LevelObject {
public:
    static constexpr int kWhole = 100;   // the timer of a bridge that has not cracked

    // A shared instance of the board's bridge world, turned by the marker's heading.
    BreakableBridge(Board* board, const Vector& position, float heading, MeshWorld* geometry);

    bool Update() override;
    // Cracks: the bridge tilts, drops a little and starts its count to the fall (once).
    void Break();
    bool Cracked() const { return timer < kWhole; }

    Vector position;
    float heading;
    float tilt = 0.0f;
    float fallSpeed = 0.0f;
    int timer = kWhole;
    float tiltSign = 1.0f;

private:
    void Turn();
};
