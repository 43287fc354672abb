/*
 * Steps a four-state cycle once per call and rebuilds the bridge world's transform from the
 * resulting angle and the pivot. A repeating cycle lasts 305 ticks: 75 up, 15 lowering, 125 down
 * and 90 raising. The pivot has to be set before the first call, since the sounds, the blast and
 * the transform all use it.
 */
#include "game/courses/parts/SwingingBridge.h"

#include <cmath>

#include "engine/core/Matrix.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/courses/parts/Turning.h"
#include "world/level/MeshWorld.h"

namespace {

constexpr float kLowerStep = 3.0f;
constexpr float kRaiseStep = 0.5f;
constexpr int kDownTicks = 125;
constexpr int kUpTicks = 75;
constexpr float kClankEvery = 7.0f;
constexpr float kSoundVolume = 0.5f;

} // namespace

void SwingingBridge::Update(Board& board)
{
    const GlobalResources* res = board.host->resources;
    switch (state) {
    case Up:
        if (--timer < 1)
            state = Lowering;
        break;
    case Lowering:
        angle -= kLowerStep;
        if (angle <= 0.0f) {
            angle = 0.0f;
            timer = kDownTicks;
            state = Down;
            PlayAtPoint(res->soundBridgeslam, pivot, kSoundVolume);
            board.ShakeBalls(pivot.x, pivot.y, pivot.z);
        }
        break;
    case Down:
        if (--timer < 1)
            state = Raising;
        break;
    case Raising:
        angle += kRaiseStep;
        // The angle climbs from exactly 0 in steps of 0.5, which a float holds exactly, so this
        // equality is met at 7, 14 and on to 42: six clanks per rise.
        if (std::fmod(angle / kClankEvery, 1.0f) == 0.0f)
            PlayAtPoint(res->soundGearclank, pivot, kSoundVolume);
        for (int i = 0; i < board.balls.Count(); ++i) {
            auto* ball = static_cast<Ball*>(board.balls.Get(i));
            // The same signed step as the world's own turn by -angle; otherwise riders would part
            // from the deck.
            if (ball->touchFlags[kRideFlag])
                ball->position = TurnedAbout(ball->position, pivot, Axis::Z, -kRaiseStep);
        }
        if (angle >= kUpAngle) {
            angle = kUpAngle;
            timer = kUpTicks;
            state = Up;
        }
        break;
    }
    Matrix place;
    place.RotateZ(-angle);
    place.Translate(pivot.x, pivot.y, pivot.z);
    // The angle is absolute, so the last tick's transform is cleared first.
    world->ResetTransform();
    world->MultiplyTransform(place);
}
