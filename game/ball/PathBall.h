#pragma once

#include "game/ball/Ball.h"

class PathSpline;

// A blue ball that rolls along a named path of the level, pushed toward a point that moves on
// along the path every tick.
class PathBall : public Ball {
public:
    static constexpr float kSpeedCap = 4.0f;
    static constexpr float kPathStep = 0.12f;
    static constexpr float kPushShare = 0.69f;

    // A null path leaves the ball to roll where physics takes it.
    PathBall(Board* board, PathSpline* path);

    void Draw(Graphics* graphics) override;
    void Update() override;

    PathSpline* path;   // the level's, not owned
    float parameter = 0.0f;
};
