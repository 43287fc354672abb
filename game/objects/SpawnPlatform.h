#pragma once

#include "game/objects/LevelObject.h"

// An arena's spawn platform: a ball standing on it rides it down; it rests low (400 ticks, or
// 50 for a ball without a player) and pops back to its home height with the ball released.
// When the ball leaves it, it rises back at once.
class SpawnPlatform : public LevelObject {
public:
    static constexpr int kHoldTicks = 400;
    static constexpr int kPlayerlessHoldTicks = 50;

    SpawnPlatform(Board* board, const Vector& position, MeshWorld* geometry);

    bool Update() override;
    void ForgetBall(Ball* ball) override;
    // A ball on the platform's top: it sinks with it (not while it is busy, nor for no ball).
    void Sink(Ball* ball);

    Vector position;
    Vector home;
    bool dirty = true;
    bool sinking = false;
    bool rising = false;
    int32_t timer = kHoldTicks;
    Ball* heldBall = nullptr;   // not owned

private:
    bool ComputerSteers(const Ball* ball) const;
};
