#include "game/fx/BurnParticle.h"
#include "game/fx/DustParticle.h"
#include "game/fx/GlueDrop.h"
#include "game/fx/Particle.h"
#include "game/fx/ScreenStarParticle.h"
#include "game/fx/SmokeParticle.h"
#include "game/fx/TarBubble.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/List.h"
#include "engine/core/ObjectList.h"
#include "engine/core/Random.h"
#include "world/level/MeshMarker.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Ticks until the effect's update first says it is finished (that tick included).
int Lifetime(Effect& effect, int limit = 10000)
{
    int ticks = 1;
    while (effect.Update() && ticks < limit)
        ++ticks;
    return ticks;
}

class EffectTest : public testing::Test {
protected:
    void SetUp() override { GlobalObjects::TheRandom().Seed(12345); }
};

} // namespace

TEST_F(EffectTest, BaseEffectIsDroppedAtOnce)
{
    Effect effect;
    EXPECT_FALSE(effect.Update());
}

TEST_F(EffectTest, ParticleFadeIsOneOfThreeAndSetsItsLifetime)
{
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        Particle particle(nullptr);
        seen.insert(particle.fade);
    }
    EXPECT_EQ(seen, (std::set<float>{0.02f, 0.03f, 0.04f}));

    struct Case {
        float fade;
        int ticks;
    };
    for (Case c : {Case{0.04f, 25}, Case{0.03f, 34}, Case{0.02f, 50}}) {
        Particle particle(nullptr);
        particle.fade = c.fade;
        EXPECT_NEAR(Lifetime(particle), c.ticks, 1) << c.fade;
    }
}

TEST_F(EffectTest, ParticleMovesByItsVelocity)
{
    Particle particle(nullptr);
    EXPECT_EQ(particle.velocity, Vector(0, 0, 0));
    EXPECT_EQ(particle.alpha, 1.0f);
    particle.position = Vector(1, 2, 3);
    particle.velocity = Vector(0.5f, -1, 2);
    particle.Update();
    particle.Update();
    EXPECT_EQ(particle.position, Vector(2, 0, 7));
}

TEST_F(EffectTest, DustAndSmokeFadeHalfAsFastAgain)
{
    std::set<float> dust, smoke, stars, burn;
    for (int i = 0; i < 200; ++i) {
        dust.insert(DustParticle(nullptr).fade);
        smoke.insert(SmokeParticle(nullptr).fade);
        stars.insert(ScreenStarParticle(nullptr).fade);
        burn.insert(BurnParticle(nullptr, Color(1, 0.5f, 0, 1)).fade);
    }
    const std::set<float> puffs{0.02f * 1.5f, 0.03f * 1.5f, 0.04f * 1.5f};
    EXPECT_EQ(dust, puffs);
    EXPECT_EQ(smoke, puffs);
    EXPECT_EQ(stars, (std::set<float>{0.02f, 0.03f, 0.04f}));
    EXPECT_EQ(burn, stars);
}

TEST_F(EffectTest, TarBubbleShrinksWaitsAndPops)
{
    std::set<float> delays;
    for (int i = 0; i < 300; ++i) {
        TarBubble bubble(nullptr, 0, 0, 0);
        delays.insert(bubble.delay);
    }
    EXPECT_EQ(*delays.begin(), 25.0f);
    EXPECT_EQ(*delays.rbegin(), 49.0f);
    EXPECT_EQ(delays.size(), 25u);

    TarBubble bubble(nullptr, 10, 20, 30);
    bubble.delay = 25;
    int shrinking = 0;
    while (bubble.Update() && bubble.size != 0.0f)
        ++shrinking;
    EXPECT_NEAR(shrinking + 1, 77, 1);
    EXPECT_EQ(bubble.delay, 24.0f);   // the tick it vanished already counts toward the wait
    EXPECT_EQ(Lifetime(bubble), 24);
}

TEST_F(EffectTest, TarBubbleRisesAtOneOfTheMarkersAndWithoutMarkersEndsAtOnce)
{
    MeshMarker first, second;
    first.position[0] = 100;
    second.position[0] = 200;
    second.position[1] = 5;
    List markers;
    markers.Add(&first);
    markers.Add(&second);
    std::set<float> xs;
    for (int i = 0; i < 50; ++i) {
        TarBubble bubble(nullptr, markers);
        xs.insert(bubble.position.x);
        if (bubble.position.x == 200) {
            EXPECT_EQ(bubble.position.y, 5);
        }
    }
    EXPECT_EQ(xs, (std::set<float>{100, 200}));

    List none;
    TarBubble lost(nullptr, none);
    EXPECT_FALSE(lost.Update());
}

TEST_F(EffectTest, GlueDropSitsThenSinksByItsScale)
{
    std::set<int> delays;
    std::set<float> scales;
    for (int i = 0; i < 1000; ++i) {
        GlueDrop drop(nullptr, Vector(1, 2, 3));
        delays.insert(drop.delay);
        scales.insert(drop.scale);
    }
    EXPECT_EQ(*delays.begin(), 200);
    EXPECT_EQ(*delays.rbegin(), 299);
    EXPECT_EQ(*scales.begin(), 0.5f);
    EXPECT_EQ(*scales.rbegin(), 0.99f);

    struct Case {
        float scale;
        int sinking;
    };
    for (Case c : {Case{0.5f, 50}, Case{0.99f, 99}}) {
        GlueDrop drop(nullptr, Vector(0, 0, 0));
        drop.delay = 200;
        drop.scale = c.scale;
        int ticks = Lifetime(drop);
        EXPECT_NEAR(ticks - 201, c.sinking, 1) << c.scale;
        EXPECT_GT(drop.sink, 10 * c.scale);
    }
}

TEST_F(EffectTest, ListDeletesFinishedEffects)
{
    ObjectList effects;
    auto* quick = new Particle(nullptr);
    quick->fade = 0.5f;
    auto* slow = new Particle(nullptr);
    slow->fade = 0.02f;
    effects.Add(quick);
    effects.Add(new Effect);
    effects.Add(slow);
    effects.Update();
    ASSERT_EQ(effects.Count(), 2);   // the base effect is gone
    effects.Update();
    ASSERT_EQ(effects.Count(), 1);
    EXPECT_EQ(effects.Get(0), slow);
}
