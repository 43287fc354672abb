/*
 * Lowers a platform with a ball held on it, waits at the bottom and returns to home. Sink starts
 * the cycle; Update then moves or rests, carries the ball and rises, in that order, and places the
 * mesh only when it has moved. ForgetBall can clear heldBall between ticks, so Update tests it
 * before use and finishes the cycle without a ball.
 */
#include "game/objects/SpawnPlatform.h"

#include "engine/audio/Sound.h"
#include "engine/core/Matrix.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "world/physics/RayCast.h"

namespace {

constexpr float kSinkStep = 8.0f;
constexpr float kProbeDepth = 15.0f;
constexpr float kFloorReach = 75.0f;
constexpr float kLowest = 75.0f;
constexpr float kRideHeight = 41.0f;
constexpr float kGoneDepth = 20.0f;
constexpr float kRiseGrowth = 1.05f;

} // namespace

SpawnPlatform::SpawnPlatform(Board* board, const Vector& position, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position), home(position)
{
    BuildCollision();
}

void SpawnPlatform::Sink(Ball* ball)
{
    if (sinking || rising || !ball)
        return;
    sinking = true;
    rising = false;
    timer = ball->HasPlayer() ? kHoldTicks : kPlayerlessHoldTicks;
    heldBall = ball;
    ball->frozen = true;
    ball->alpha = 1.0f;
}

void SpawnPlatform::ForgetBall(Ball* ball)
{
    if (heldBall == ball)
        heldBall = nullptr;
}

bool SpawnPlatform::ComputerSteers(const Ball* ball) const
{
    const int player = ball->playerNumber;
    // The range check comes first because the player number indexes controllerChoice.
    return player >= 0 && player < BoardHost::kPlayerCount && board->host &&
           board->host->controllerChoice[player] == BoardHost::kComputerPlayer;
}

bool SpawnPlatform::Update()
{
    bool moved = dirty;
    dirty = false;
    if (sinking) {
        position.y -= kSinkStep;
        moved = true;
        // Without level collision the hit equals the platform's own position, so it rests at once.
        const Vector hit = board->levelCollision
                               ? RayCast(board->levelCollision, Vector(position.x, position.y - kProbeDepth, position.z),
                                         Vector(0.0f, -1.0f, 0.0f), 1.0f)
                               : position;
        // The step is undone when the hit is within 75 or the height is under 75, so a resting
        // platform tries and reverts the same 8 each tick while the timer runs.
        if ((hit - position).Length() < kFloorReach || position.y < kLowest) {
            position.y += kSinkStep;
            moved = false;
            if (heldBall) {
                heldBall->frozen = false;
                if (ComputerSteers(heldBall))
                    heldBall->respawnHold = false;
            }
            if (--timer <= 0) {
                if (heldBall) {
                    heldBall->respawnHold = false;
                    heldBall->frozen = false;
                    heldBall->StarBurst();
                }
                sinking = false;
                rising = true;
                position.y = home.y;
                moved = true;
                if (Sound* pop = Resources().soundBonuspop)
                    pop->Play(1.0f);
                // Cleared before the carrying block below, which would otherwise lift the released
                // ball along with the platform.
                heldBall = nullptr;
            }
        }
    }
    if (heldBall) {
        if (moved) {
            heldBall->position.y = position.y + kRideHeight;
        } else if (position.y - kGoneDepth > heldBall->position.y) {
            // Reached only on ticks without movement, as a moving platform sets the ball's height
            // itself. At height 100, a ball under 80 counts as gone.
            sinking = false;
            rising = true;
        }
    }
    if (rising) {
        // Growth by 5% needs a height above 0; from 100 the first step is 5.
        position.y *= kRiseGrowth;
        moved = true;
        if (position.y > home.y) {
            position.y = home.y;
            rising = false;
        }
    }
    if (moved) {
        Matrix m;
        m.Translate(position.x, position.y, position.z);
        Place(m);
    }
    return true;
}
