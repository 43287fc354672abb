/*
 * Runs a throw tick by tick: Take arms it, then Update counts the delay, swings the arm with the
 * ball, lets go and lowers the arm. ForgetBall clears the ball pointer but leaves the throw armed,
 * so the arm still swings, empty.
 */
#include "game/objects/Catapult.h"

#include <algorithm>

#include "engine/core/Matrix.h"
#include "game/ball/Ball.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr float kArmSeed = -0.25f;
constexpr float kArmGrowth = 1.5f;
constexpr float kArmTop = -45.0f;
// The cup runs ahead of the arm's turn by this much, so the ball stays in it.
constexpr float kCarryLead = 1.25f;
constexpr int kThrowNoCollideTicks = 10;
constexpr int kReturnWait = 50;
constexpr float kReturnPerTick = 1.0f;
const Vector kThrow(0.0f, 1.0f, -1.0f);
const Vector kSuperThrowDirection(0.0f, 2.0f, -1.0f);

} // namespace

Catapult::Catapult(Board* board, MeshWorld* geometry) : LevelObject(board, geometry)
{
    BuildCollision();
}

void Catapult::Take(Ball* ball)
{
    heldBall = ball;
    armed = true;
    launchDelay = kLaunchDelay;
    if (ball)
        ball->noControlTicks = kHoldNoControlTicks;
}

void Catapult::ForgetBall(Ball* ball)
{
    if (heldBall == ball)
        heldBall = nullptr;
}

bool Catapult::Update()
{
    if (armed && launchDelay > 0) {
        --launchDelay;
    } else if (armed) {
        // Multiplying cannot leave 0, so the arm starts from a seed: -0.375, -0.5625 and on to -45
        // in 13 ticks.
        if (armAngle == 0.0f) {
            PlayAt(Resources().soundCatapult, position, 1.0f);
            armAngle = kArmSeed;
        }
        armAngle = std::max(armAngle * kArmGrowth, kArmTop);
        if (heldBall) {
            Matrix turn;
            // lastAngle still holds the previous tick's angle, so the ball turns by this tick's
            // step alone; it must not be updated before this.
            turn.RotateX((armAngle - lastAngle) * kCarryLead);
            heldBall->position = position + TurnedBy(turn, heldBall->position - position);
        }
        // Up with no ball left in the cup (it left play) the arm comes back all the same.
        if (armAngle == kArmTop) {
            if (heldBall) {
                Vector v = super ? kSuperThrowDirection : kThrow;
                // A strength of 17 gives about 12 up and 12 toward -z; the super throw's 25 gives
                // about 22.4 and 11.2.
                v.SetLength(super ? kSuperThrow : throwStrength);
                heldBall->noControlTicks = 0;
                heldBall->noCollideTicks = kThrowNoCollideTicks;
                heldBall->body->velocity = v;
            }
            heldBall = nullptr;
            armed = false;
            returning = true;
            returnWait = kReturnWait;
        }
    }
    // The throw's own tick counts as the first of the 50; from the 50th on, 45 ticks of 1 degree
    // bring the arm to 0.
    if (returning && --returnWait <= 0) {
        armAngle += kReturnPerTick;
        if (armAngle >= 0.0f) {
            armAngle = 0.0f;
            returning = false;
        }
    }
    if (armAngle != lastAngle) {
        Matrix m;
        m.RotateX(armAngle);
        m.Translate(position.x, position.y, position.z);
        Place(m);
        lastAngle = armAngle;
    }
    return true;
}
