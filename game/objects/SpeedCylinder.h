#pragma once

#include <vector>

#include "game/objects/LevelObject.h"

// A roller that spins up under the balls on it (they run in place, out of the player's
// hands) and after 175 ticks fires them all off at speed 65.
class SpeedCylinder : public LevelObject {
public:
    static constexpr int kLaunchTicks = 175;
    static constexpr float kLaunchSpeed = 65.0f;
    static constexpr int kHoldNoControlTicks = 10;

    SpeedCylinder(Board* board, const Vector& position, int heading, MeshWorld* geometry);

    bool Update() override;
    void ForgetBall(Ball* ball) override;
    void Touch(Ball* ball);

    Vector position;
    int heading;
    float rollAngle = 0.0f;
    float rollSpeed = 0.25f;
    std::vector<Ball*> riders;   // not owned
    int32_t heldTicks = 0;

private:
    bool launching = false;
    bool AlongZ() const { return heading % 360 == 0; }
    void Launch();
};
