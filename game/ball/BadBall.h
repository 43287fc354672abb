#pragma once

#include "game/ball/Ball.h"

// An enemy eight-ball without a rodent. It sleeps until it has been seen, then circles its
// home spot, rolls home when it strays, and chases the nearest player ball within reach (or
// flees it when it is much the smaller ball). When it leaves play, the player balls near it
// earn points.
class BadBall : public Ball {
public:
    static constexpr float kDefaultChase = 600.0f;
    static constexpr float kDefaultHome = 1200.0f;
    static constexpr float kDefaultSpin = 50.0f;
    static constexpr float kOrbitReach = 220.0f;
    static constexpr int kRewardReach = 3000;
    // A ball smaller than this share of its target runs from it.
    static constexpr float kFleeShare = 0.7f;

    explicit BadBall(Board* board);

    void Init() override;
    void Draw(Graphics* graphics) override;
    void Update() override;
    void Break() override;

    Vector home;
    float chaseDistance = kDefaultChase;
    float homeDistance = kDefaultHome;
    int32_t armedCount = 0;
    float orbitAngle = 0.0f;
    float spinDistance = kDefaultSpin;

private:
    // The nearest player ball it may chase, or null.
    Ball* FindTarget(unsigned* distance) const;
    void PayPopReward();
};
