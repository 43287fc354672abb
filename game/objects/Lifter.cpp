/*
 * Cycles a platform through waiting, rising, waiting and sinking, carrying the balls near it. One
 * timer serves all four states: it counts ticks while waiting and remaining units of travel while
 * moving. Step changes position and riders at once and sets dirty; the mesh and its collision copy
 * follow at the start of the next Update.
 */
#include "game/objects/Lifter.h"

#include <cmath>

#include "engine/core/Matrix.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr int kRiseSteps = 3;
constexpr int kSinkSteps = 6;
constexpr int kBottomWait = 60;
constexpr int kTopWait = 50;
constexpr int kClankEvery = 40;
constexpr float kClankVolume = 0.25f;
constexpr float kSlamScale = 0.25f;
constexpr float kRiderHeight = 50.0f;
constexpr float kRiderReach = 75.0f;

} // namespace

Lifter::Lifter(Board* board, const Vector& position, MeshWorld* geometry, int period)
    : LevelObject(board, geometry), position(position), period(period == 0 ? kDefaultPeriod : period)
{
    BuildCollision();
}

bool Lifter::Step(float by)
{
    position.y += by;
    dirty = true;
    for (int i = 0; i < board->balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(board->balls.Get(i));
        // Platform and rider move by the same amount, so a ball inside the box keeps its relative
        // height and stays a rider for the next unit. Board must not be null here.
        const Vector d = ball->position - position;
        if (std::fabs(d.y) <= kRiderHeight && std::fabs(d.x) < kRiderReach && std::fabs(d.z) < kRiderReach)
            ball->position.y += by;
    }
    return --timer <= 0;
}

bool Lifter::Update()
{
    if (dirty) {
        Matrix m;
        m.Translate(position.x, position.y, position.z);
        Place(m);
        dirty = false;
    }
    switch (state) {
    case Bottom:
        if (--timer <= 0) {
            state = Rising;
            // Both directions load the same period, so the platform sinks exactly as far as it
            // rose. The default 150 takes 50 ticks up and 25 down.
            timer = period;
        }
        break;
    case Rising:
        for (int i = 0; i < kRiseSteps; ++i) {
            // Tested per unit, not per tick, so no multiple of 40 is skipped: a period of 150
            // clanks at 120, 80 and 40.
            if (timer % kClankEvery == 0)
                PlayAt(Resources().soundGearclank, position, kClankVolume);
            if (Step(1.0f)) {
                state = Top;
                timer = kTopWait;
                // Leaving the loop keeps the unused steps of this tick from moving the platform
                // further and eating into the new wait.
                break;
            }
        }
        break;
    case Top:
        if (--timer <= 0) {
            state = Sinking;
            timer = period;
        }
        break;
    case Sinking:
        for (int i = 0; i < kSinkSteps; ++i) {
            if (Step(-1.0f)) {
                state = Bottom;
                timer = kBottomWait;
                PlayNear(Resources().soundBridgeslam, position, kSlamScale);
                break;
            }
        }
        break;
    }
    return true;
}
