#pragma once

#include "engine/core/Vector.h"
#include "game/courses/PreloadedWorld.h"

class Board;
class Graphics;
class MeshCollision;
class MeshWorld;

// A drawbridge on a hinge that swings up and down on a fixed cycle: it waits up, lowers,
// slams with a blast, waits down and rises again, carrying the balls that ride it up.
class SwingingBridge {
public:
    enum State { Up = 0, Lowering = 1, Down = 2, Raising = 3 };
    static constexpr float kUpAngle = 45.0f;
    // The ball touch flag that says the ball rides the bridge this tick.
    static constexpr int kRideFlag = 0;

    // Loads the bridge world and builds the collision mesh that follows it.
    SwingingBridge(Graphics* graphics, const char* worldName);

    // The binder's part: the pivot is the marker's position; the board takes the world (and,
    // unless solid is false, the collision mesh) as the marker's object and collider. A second
    // marker gets nothing.
    void Place(const Vector& markerPosition, bool solid, MeshWorld** object, MeshCollision** collider);
    // One tick of the cycle, then the transform about the pivot.
    void Update(Board& board);
    // Only the rising bridge carries a ball that touches it.
    bool Carries() const { return state == Raising; }

    PreloadedWorld piece;
    Vector pivot;
    float angle = kUpAngle;
    int state = Up;
    int timer = 50;
};
