/*
 * Runs a jaw through four states, one step per Update: it opens, stays open, snaps shut, then
 * either reopens or rests. The fields jaw, lift and timer carry over from state to state, and Draw
 * only reads them. Bite steps in from outside by setting the state and the jaw.
 */
#include "game/courses/parts/Chomper.h"

#include <algorithm>
#include <cmath>

#include "engine/app/GlobalObjects.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/board/BoardSounds.h"
#include "world/mesh/Model.h"

namespace {

constexpr float kSpinStep = 3.0f;
constexpr float kFirstOpening = 0.25f;
constexpr float kOpenGrowth = 1.2f;
constexpr int kOpenTicks = 25;
constexpr float kRaised = 50.0f;
constexpr float kSnapFactor = 0.5f;
constexpr float kLowerStep = 2.0f;
constexpr int kRestTicks = 100;
constexpr int kRestRange = 100;
constexpr float kScale = 1.3f;
constexpr float kBob = 10.0f;
constexpr float kUpperJawOffset = -35.0f;

} // namespace

void Chomper::Update(Sound* chompSound)
{
    // At 3 degrees a tick the bob in Draw repeats every 120 ticks, whatever the state.
    spin += kSpinStep;
    switch (state) {
    case Opening:
        // Growth is by a factor, so a jaw at 0 would never open. From 0.25 it passes 25 on the
        // 26th tick.
        if (jaw == 0.0f)
            jaw = kFirstOpening;
        jaw *= kOpenGrowth;
        if (jaw > kOpenJaw) {
            jaw = kOpenJaw;
            timer = kOpenTicks;
            // The rise is a single jump, while the way down in Resting takes 2 a tick.
            lift = kRaised;
            state = Open;
        }
        break;
    case Open:
        if (--timer <= 0) {
            state = Snapping;
            PlayAtPoint(chompSound, position, 1.0f);
        }
        break;
    case Snapping:
        // From 25 the jaw goes 12.5, 6.25, 3.125, 1.5625 and then 0.78, which counts as shut: five
        // ticks.
        jaw *= kSnapFactor;
        if (jaw < 1.0f) {
            jaw = 0.0f;
            Random& random = GlobalObjects::TheRandom();
            // On a 1 it reopens without resting and stays raised, since only Resting lowers it.
            if (random.Get(2) == 1) {
                state = Opening;
            } else {
                state = Resting;
                // A rest of 100 to 199 ticks, longer than the 25 it takes to sink from 50.
                timer = kRestTicks + random.Get(kRestRange);
            }
        }
        break;
    case Resting:
        lift = std::max(lift - kLowerStep, 0.0f);
        if (--timer <= 0)
            state = Opening;
        break;
    }
}

void Chomper::Bite()
{
    state = Opening;
    // The next Update grows this to 30, over the limit, and so goes straight to Open with a fresh
    // timer.
    jaw = kOpenJaw;
}

void Chomper::Draw(Model* model) const
{
    if (!model)
        return;
    const float bob = kBob * std::sin(spin * kRadiansPerDegree);
    for (bool upper : {false, true}) {
        Matrix place;
        place.ScaleUniform(kScale);
        place.RotateZ(-jaw);
        if (upper) {
            place.RotateY(180.0f);
            place.Translate(kUpperJawOffset, 0.0f, 0.0f);
        }
        place.Translate(position.x, position.y, position.z);
        place.Translate(0.0f, lift, 0.0f);
        place.Translate(0.0f, bob, 0.0f);
        model->DrawMeshAt(&place, nullptr);
    }
}
