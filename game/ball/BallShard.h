#pragma once

#include <cstdint>

#include "game/ball/Ball.h"

// One piece of a broken ball (a shell half, or the freed rodent): it tumbles away, touching
// only the level, and fades out. Its physics runs every fifth tick.
class BallShard : public Ball {
public:
    static constexpr int kStepEvery = 5;
    static constexpr float kFadePerTick = 0.0075f;

    explicit BallShard(Board* board);

    void Draw(Graphics* graphics) override;
    void Update() override;

    int32_t tickCount = kStepEvery;
};
