#pragma once

#include "game/ball/Ball.h"

// A chrome ball fired from a launch point: it rolls on at a speed of at least 3, reports the
// triggers it touches, bumps the other balls and fades away once it stops reporting or is
// broken.
class LaunchedBall : public Ball {
public:
    static constexpr float kMinimumSpeed = 3.0f;
    static constexpr float kFadePerTick = 0.02f;
    static constexpr int kLaunchNoCollideTicks = 50;

    explicit LaunchedBall(Board* board);

    void Init() override {}
    void Draw(Graphics* graphics) override;
    void Update() override;
    void DrawShadow(Graphics* graphics) override;
    void Break() override;

    float fade = 1.0f;
    // The floor height its shadow is drawn at (the board's shadow marker); none: no shadow.
    bool hasShadowHeight = false;
    float shadowHeight = 0.0f;
};
