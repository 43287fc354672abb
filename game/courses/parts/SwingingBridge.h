#pragma once

#include "engine/core/Vector.h"

class Board;
class MeshWorld;

// A drawbridge on a hinge that swings up and down on a fixed cycle: it waits up, lowers,
// slams with a blast, waits down and rises again, carrying the balls that ride it up. Its
// world and collision mesh are the board's (the collision mesh follows the world).
class SwingingBridge {
public:
    enum State { Up = 0, Lowering = 1, Down = 2, Raising = 3 };
    static constexpr float kUpAngle = 45.0f;
    // The ball touch flag that says the ball rides the bridge this tick.
    static constexpr int kRideFlag = 0;

    explicit SwingingBridge(MeshWorld* world) : world(world) {}

    // One tick of the cycle, then the transform: the swing about z, then the pivot.
    void Update(Board& board);
    // Only the rising bridge carries a ball that touches it.
    bool Carries() const { return state == Raising; }

    MeshWorld* world;   // the board's
    Vector pivot;
    float angle = kUpAngle;
    int state = Up;
    int timer = 50;
};
