#pragma once

#include "game/objects/LevelObject.h"

// Takes a ball into its cup, waits, swings its arm up and flings the ball; the arm then waits
// and comes back down. A second ball that reaches the cup before the throw takes the first
// one's place. The throw's direction is fixed in world space.
class Catapult : public LevelObject {
public:
    static constexpr int kLaunchDelay = 50;
    static constexpr int kHoldNoControlTicks = 1000;
    static constexpr float kDefaultThrow = 17.0f;
    static constexpr float kSuperThrow = 25.0f;

    Catapult(Board* board, MeshWorld* geometry);

    bool Update() override;
    void ForgetBall(Ball* ball) override;
    // A ball reached the cup: it is carried and thrown.
    void Take(Ball* ball);

    Vector position;
    float armAngle = 0.0f;
    float lastAngle = -1.0f;
    Ball* heldBall = nullptr;   // not owned
    bool armed = false;
    int32_t launchDelay = 0;
    bool returning = false;
    int32_t returnWait = 0;
    bool super = false;
    float throwStrength = kDefaultThrow;
};
