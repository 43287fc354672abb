/*
 * Carries one ball at a time from the intake to the outlet. While it holds none, each update scans
 * the board's balls for one near the intake; otherwise it counts through Lifting and Rising and
 * then launches the ball. The held pointer doubles as the busy flag, so Forget must run before the
 * ball is deleted.
 */
#include "game/objects/VacuumTube.h"

#include <cmath>

#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "world/physics/Geometry.h"

namespace {

constexpr int kIntakeReach = 30;
constexpr float kIntakeHeight = 50.0f;
constexpr int kHeldNoControlTicks = 1000;
constexpr int kLiftTicks = 116;
constexpr int kStuckBelow = 45;
constexpr float kLiftStep = 0.25f;
constexpr int kRiseTicks = 15;
constexpr float kRiseStep = 6.0f;
constexpr float kShotRadius = 20.0f;
constexpr float kShotSpeed = 10.0f;

} // namespace

VacuumTube::VacuumTube(Board* owner, const Vector& in, const Vector& out, const Vector& aim)
    : board(owner), intake(in), outlet(out), direction(aim - out)
{
    direction.Normalize();
}

void VacuumTube::Forget(const Ball* ball)
{
    // The old phase and timer can stay, as Swallow sets both anew with the next ball.
    if (heldBall == ball)
        heldBall = nullptr;
}

void VacuumTube::Update()
{
    if (!heldBall) {
        Swallow();
        return;
    }
    Ball& ball = *heldBall;
    if (phase == Lifting) {
        if (--timer <= 0) {
            phase = Rising;
            timer = kRiseTicks;
            ball.stuck = true;
            ball.inTube = false;
        } else if (timer < kStuckBelow) {
            // The ball first waits in the tube, then creeps up while the timer runs from 44 to 1:
            // 44 steps of 0.25, or 11 units.
            ball.stuck = true;
            ball.position.y += kLiftStep;
        }
        return;
    }
    // The ball is pinned to the intake's axis as it rises, whatever sideways offset it was
    // swallowed with.
    ball.position.x = intake.x;
    ball.position.z = intake.z;
    ball.position.y += kRiseStep;
    if (--timer <= 0) {
        // The hold of 1000 ticks outlasts the whole trip of 116 + 15 ticks, so control has to be
        // given back here.
        ball.noControlTicks = 0;
        ball.position = outlet;
        ball.stuck = false;
        ball.radius = kShotRadius;
        ball.body->velocity = direction * kShotSpeed;
        heldBall = nullptr;
    }
}

void VacuumTube::Swallow()
{
    for (int i = 0; i < board->balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(board->balls.Get(i));
        const Vector d = ball->position - intake;
        if (OctagonalDistance(int(d.x), int(d.z), 0, 0) >= unsigned(kIntakeReach))
            continue;
        if (std::fabs(ball->position.y - intake.y) <= kIntakeHeight) {
            PlayAtDistance(*board, board->host->resources->soundVacOSux, intake);
            ball->noControlTicks = kHeldNoControlTicks;
            ball->inTube = true;
            heldBall = ball;
            phase = Lifting;
            timer = kLiftTicks;
        }
        return;
    }
}
