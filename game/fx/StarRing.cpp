/*
 * Creates the stars around the centre and adds them to the given effect list, which from then on
 * updates and deletes them.
 */
#include "game/fx/StarRing.h"

#include <cmath>

#include "engine/app/GlobalObjects.h"
#include "engine/core/MathHelper.h"
#include "engine/core/ObjectList.h"
#include "engine/core/Random.h"
#include "game/fx/Particle.h"

namespace {

constexpr int kStarCount = 18;
constexpr float kRing = 50.0f;
constexpr float kLift = 25.0f;
constexpr float kSpeed = 10.0f;
constexpr int kSlowestDivisor = 20;

} // namespace

void AddStarRing(ObjectList& effects, const GlobalResources* resources, const Vector& centre)
{
    Random& random = GlobalObjects::TheRandom();
    for (int i = 0; i < kStarCount; ++i) {
        // Multiplying before the integer division matters: i / kStarCount alone would be 0 for
        // each star. Star 1 gets 20 degrees.
        const float a = float(i * 360 / kStarCount) * kRadiansPerDegree;
        auto* star = new Particle(resources);
        star->position = centre + Vector(kRing * std::sin(a), kLift, kRing * std::cos(a));
        // The same angle as the position sends the star straight outward, at 0.5 down to about
        // 0.26 a tick.
        star->velocity = Vector(kSpeed * std::sin(a), 0.0f, kSpeed * std::cos(a)) *
                         (1.0f / float(random.Get(kSlowestDivisor) + kSlowestDivisor));
        effects.Add(star);
    }
}
