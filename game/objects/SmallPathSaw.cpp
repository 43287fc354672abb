/*
 * Runs the inherited path and dive steps twice per tick and adds a final fall. Step uses Follow,
 * DiveOrSurface, Pause and Turn until the path ends, then switches to kFallingAway, a state
 * outside the base enum.
 */
#include "game/objects/SmallPathSaw.h"

#include "engine/core/Matrix.h"
#include "game/board/GlobalResources.h"
#include "game/objects/Fallout.h"

namespace {

constexpr float kStep = 0.07f;
constexpr float kScale = 0.5f;
constexpr float kDrop = 25.0f;
constexpr float kFallGrowth = 1.05f;
constexpr float kGoneBelow = -50000.0f;
constexpr int kRunsPerTick = 2;

} // namespace

SmallPathSaw* SmallPathSaw::Create(Board* board, const Vector& position, MeshWorld* geometry, PathSpline* path,
                                   Fallout* fallout)
{
    return path && fallout ? new SmallPathSaw(board, position, geometry, path, fallout) : nullptr;
}

SmallPathSaw::SmallPathSaw(Board* owner, const Vector& at, MeshWorld* geometry, PathSpline* followed,
                           Fallout* dropped)
    : PathSaw(owner, at, geometry, followed), fallout(dropped)
{
    // Starts at the bottom of a rise instead of at floor level: 27 runs of 3.75 bring it to 1.25
    // and Up.
    height = -100.0f;
}

bool SmallPathSaw::Update()
{
    if (!active)
        return true;
    hidden = false;
    // Two runs of 0.07 move the parameter 0.14 a tick, and pauses count down twice per tick too.
    for (int run = 0; run < kRunsPerTick; ++run) {
        if (!Step())
            return false;
    }
    return true;
}

bool SmallPathSaw::Step()
{
    Matrix rest;
    rest.ScaleUniform(kScale);
    switch (state) {
    case Down:
    case Up:
        Pause(Resources().soundSawspeedy);
        return true;
    case kFallingAway:
        // The fall speeds up by 5% a run from 1, so passing -50000 takes about 161 runs, or 81
        // ticks.
        height -= fallSpeed;
        fallSpeed *= kFallGrowth;
        Turn(rest, kDrop);
        return height >= kGoneBelow;
    default:
        if (!Follow(kStep)) {
            // Leaves the default case for good, so Fall is called once.
            state = kFallingAway;
            if (fallout)
                fallout->Fall();
        } else {
            DiveOrSurface();
        }
        Turn(rest, kDrop);
        return true;
    }
}

void SmallPathSaw::Draw(bool rootPass, int mode)
{
    if (!hidden)
        MeshWorld::Draw(rootPass, mode);
}
