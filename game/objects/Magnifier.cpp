/*
 * Steers a glass toward the first ball in its target list, heats that ball while the glass is
 * above it, and coasts to a halt when the list is empty. HeatOn and Forget edit the list from
 * outside, and Burn removes a ball once it breaks, which makes the next one the first. Update must
 * run for the burning flags to be cleared, as they are set anew on each tick of heating.
 */
#include "game/objects/Magnifier.h"

#include <cmath>

#include "engine/app/GlobalObjects.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/fx/BurnParticle.h"
#include "game/fx/SmokeParticle.h"
#include "world/mesh/Model.h"
#include "world/physics/Geometry.h"

namespace {

constexpr float kChase = 0.95f;
constexpr float kTopSpeed = 6.0f;
constexpr float kDrift = 0.95f;
constexpr int kBurnReach = 60;
constexpr float kHeat = 0.025f;
constexpr float kBreakingSizzle = 1.1f;
constexpr float kTiltStep = 0.5f;
constexpr int kSmokeCount = 24;
constexpr float kSmokeSpeed = 2.0f;
constexpr float kBob = 15.0f;

} // namespace

Magnifier::Magnifier(Board* owner, const Vector& at) : board(owner), position(at) {}

void Magnifier::HeatOn(Ball* ball)
{
    // Tested before the ball is added, so only the step from no targets to one turns the glass;
    // further targets leave it as it is.
    if (targets.Count() == 0)
        targetTilt += GlobalObjects::TheRandom().Get(2) == 1 ? -180.0f : 180.0f;
    for (int i = 0; i < targets.Count(); ++i) {
        if (targets.Get(i) == ball)
            return;
    }
    targets.Add(ball);
}

void Magnifier::Forget(const Ball* ball) { targets.Remove(const_cast<Ball*>(ball)); }

void Magnifier::Update()
{
    counter += 1.0f;
    // Cleared for all balls first, so one that has left the glass or the list does not stay marked
    // as burning.
    for (int i = 0; i < board->balls.Count(); ++i)
        static_cast<Ball*>(board->balls.Get(i))->burning = false;
    if (targets.Count() > 0) {
        Ball& ball = *static_cast<Ball*>(targets.Get(0));
        Vector pull = ball.position - position;
        pull.SetLength(kChase);
        velocity += pull;
        // The pull also points up or down toward the ball; dropping that part keeps the glass at
        // its height.
        velocity.y = 0.0f;
        if (velocity.Length() > kTopSpeed)
            velocity.SetLength(kTopSpeed);
        position += velocity;
        const Vector d = ball.position - position;
        // Only x and z count, so the height between glass and ball does not matter.
        if (OctagonalDistance(int(d.x), int(d.z), 0, 0) < unsigned(kBurnReach))
            Burn(ball);
    } else {
        // Coasting loses a twentieth of the speed per tick, so a glass at top speed 6 drifts about
        // 120 units more.
        position += velocity;
        velocity *= kDrift;
    }
    if (tilt != targetTilt)
        tilt += tilt < targetTilt ? std::fmin(kTiltStep, targetTilt - tilt) : -std::fmin(kTiltStep, tilt - targetTilt);
}

void Magnifier::Burn(Ball& ball)
{
    ball.burning = true;
    ball.sizzle += kHeat;
    Random& random = GlobalObjects::TheRandom();
    // Flames spread wider and turn darker as heat builds up: at sizzle 0.5 they scatter within 5
    // units at grey 0.5.
    const int spread = int(ball.sizzle * 10.0f);
    const float x = float(random.Get(spread, true)), z = float(random.Get(spread, true));
    const float grey = 1.0f - ball.sizzle;
    auto* flame = new BurnParticle(board->host->resources, Color(grey, grey, grey, 1.0f));
    flame->position = ball.position + Vector(x, 0.0f, z);
    flame->velocity.y = float((random.Get(10) + 1) / 10);
    board->effects.Add(flame);
    // At 0.025 a tick, a cold ball breaks after about 45 ticks under the glass. The heat is kept
    // between visits, as only breaking resets it here.
    if (ball.sizzle <= kBreakingSizzle)
        return;
    ball.Break();
    ball.sizzle = 0.0f;
    targets.Remove(&ball);
    for (int i = 0; i < kSmokeCount; ++i) {
        // 24 puffs, 15 degrees apart, make one full ring moving outward.
        const float a = float(i * 15) * kRadiansPerDegree;
        auto* smoke = new SmokeParticle(board->host->resources);
        smoke->position = ball.position;
        smoke->velocity = Vector(std::sin(a), 0.0f, std::cos(a)) * kSmokeSpeed;
        board->effects.Add(smoke);
    }
}

void Magnifier::Draw(Graphics*)
{
    if (!model)
        return;
    Matrix place;
    // A fixed lean comes first, so the turn by tilt carries it around; the bob repeats every 360
    // updates.
    place.RotateX(8.0f);
    place.RotateZ(12.0f);
    place.RotateY(tilt);
    place.Translate(position.x, position.y + kBob * std::sin(counter * kRadiansPerDegree), position.z);
    model->DrawMeshAt(&place, nullptr);
}
