/*
 * Collects touching balls, spins up under them and launches them together. Touch adds riders,
 * Update turns the roller and the riders and counts heldTicks, and Launch empties the list when
 * the count passes 175. A rider stays listed until the launch or ForgetBall, even if it no longer
 * touches.
 */
#include "game/objects/SpeedCylinder.h"

#include <algorithm>

#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "game/ball/Ball.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr float kSpinUp = 0.25f;
constexpr float kTopRoll = 20.0f;
constexpr float kSpinDown = 0.1f;
constexpr float kSlowestRoll = 0.25f;
constexpr int kLaunchSparkleTicks = 100;

} // namespace

SpeedCylinder::SpeedCylinder(Board* board, const Vector& position, int heading, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position), heading(heading)
{
    BuildCollision();
}

void SpeedCylinder::Touch(Ball* ball)
{
    // The launch's own ball update still touches the roller: that ball is not taken back on.
    if (!ball || launching)
        return;
    if (riders.empty()) {
        PlayNear(Resources().soundSpeedcylinder, position);
        heldTicks = 0;
    }
    if (std::find(riders.begin(), riders.end(), ball) == riders.end())
        riders.push_back(ball);
    // Renewed on every accepted touch, also for a ball already listed.
    ball->noControlTicks = kHoldNoControlTicks;
}

void SpeedCylinder::ForgetBall(Ball* ball)
{
    riders.erase(std::remove(riders.begin(), riders.end(), ball), riders.end());
}

void SpeedCylinder::Launch()
{
    const Vector velocity = AlongZ() ? Vector(0.0f, 0.0f, kLaunchSpeed) : Vector(-kLaunchSpeed, 0.0f, 0.0f);
    // A launched ball's own update could in principle reach back here: walk a copy.
    const std::vector<Ball*> launched = riders;
    riders.clear();
    launching = true;
    for (Ball* ball : launched) {
        // Velocity and pose are set before the ball's Update so that this step already runs with
        // them.
        ball->body->velocity = velocity;
        ball->holdPose = false;
        ball->Update();
        ball->sparkleTicks = kLaunchSparkleTicks;
    }
    launching = false;
    PlayNear(Resources().soundExplode, position);
    // Without this reset the count would stay above 175 and Update would launch again next tick,
    // riders or not.
    heldTicks = 0;
}

bool SpeedCylinder::Update()
{
    if (!riders.empty()) {
        // From 0.25 the roller reaches 20 in 79 ticks and, once empty, takes about 198 to slow
        // back.
        rollSpeed = std::min(rollSpeed + kSpinUp, kTopRoll);
        ++heldTicks;
    } else {
        rollSpeed = std::max(rollSpeed - kSpinDown, kSlowestRoll);
    }
    rollAngle -= rollSpeed;
    for (Ball* ball : riders) {
        Matrix turn;
        if (AlongZ())
            turn.RotateX(2.0f * rollSpeed);
        else
            turn.RotateZ(2.0f * rollSpeed);
        // Riders turn at twice the roller's rate: at a roll speed of 20, by 40 degrees a tick.
        MatrixMultiply(ball->transform.rolling.m, ball->transform.rolling.m, turn.m);
        ball->tumbling = true;
        ball->holdPose = true;
        ball->leanAngle -= 2.0f * rollSpeed;
    }
    if (heldTicks > kLaunchTicks)
        Launch();
    Matrix m;
    m.RotateX(rollAngle);
    m.RotateY(float(heading));
    m.Translate(position.x, position.y, position.z);
    Place(m);
    return true;
}
