/*
 * Checks how the game's small effects age, move, vanish and sound. An effect lives as long as its
 * Update returns true, and the call that returns false is its last tick, so the tests step effects
 * by hand and count calls. The particles, tar bubbles and glue drops draw some of their fields at
 * random on construction; the tests first sample many objects to pin the range, then overwrite
 * those fields to get exact timings. Null resources are enough for timing and movement, while the
 * pop sound needs the second fixture, which puts a sound system on a recording device.
 */
#include "game/fx/BurnParticle.h"
#include "game/fx/DustParticle.h"
#include "game/fx/GlueDrop.h"
#include "game/fx/Particle.h"
#include "game/fx/ScreenStarParticle.h"
#include "game/fx/SmokeParticle.h"
#include "game/fx/TarBubble.h"

#include "content/writers/SoundWriter.h"
#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/List.h"
#include "engine/core/ObjectList.h"
#include "engine/core/Random.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "game/board/GlobalResources.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"
#include "world/level/MeshMarker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// Ticks until the effect's update first says it is finished (that tick included).
int Lifetime(Effect& effect, int limit = 10000)
{
    // Starts at 1 because the loop body does not run for the call that returns false. An effect
    // that ends on its first Update therefore gives 1, and one that never ends gives the limit
    // instead of hanging the test.
    int ticks = 1;
    while (effect.Update() && ticks < limit)
        ++ticks;
    return ticks;
}

class EffectTest : public testing::Test {
protected:
    // The random generator is shared by the whole program, so a fixed seed makes the sampled sets
    // below the same on each run, whatever ran before.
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
    // A set keeps the distinct values, so the comparison fails both on a fade outside the three
    // and on one that 200 particles never drew.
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
    // Alpha starts at 1 and loses the fade each tick: 1 / 0.04 is 25 ticks, 1 / 0.03 is 33.3 and
    // so 34, 1 / 0.02 is 50. Repeated float subtraction can end a tick early or late, hence the
    // tolerance of 1.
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
    // Two ticks add the velocity twice: 1 + 2 x 0.5, 2 - 2 x 1 and 3 + 2 x 2. These values are
    // exact in binary, so no tolerance is needed.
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
    // Written as products and not as 0.03f, 0.045f and 0.06f, because the sets are compared
    // exactly and a rounded product may differ from the literal in its last bit.
    const std::set<float> puffs{0.02f * 1.5f, 0.03f * 1.5f, 0.04f * 1.5f};
    EXPECT_EQ(dust, puffs);
    EXPECT_EQ(smoke, puffs);
    EXPECT_EQ(stars, (std::set<float>{0.02f, 0.03f, 0.04f}));
    EXPECT_EQ(burn, stars);
}

TEST_F(EffectTest, EveryParticleKindLivesUntilItsFadeRunsOut)
{
    // Puffs fade 1.5 times faster than stars: 0.03 lives about 34 ticks, 0.045 about 23 and
    // 0.06 about 17.
    const struct {
        const char* kind;
        std::function<Particle*()> make;
        std::map<float, int> lifetimes;   // by the fade drawn at construction
    } cases[] = {
        {"star", [] { return new Particle(nullptr); }, {{0.02f, 50}, {0.03f, 34}, {0.04f, 25}}},
        {"screen star", [] { return new ScreenStarParticle(nullptr); }, {{0.02f, 50}, {0.03f, 34}, {0.04f, 25}}},
        {"burn", [] { return new BurnParticle(nullptr, Color(0.5f, 0.5f, 0.5f, 1)); },
         {{0.02f, 50}, {0.03f, 34}, {0.04f, 25}}},
        {"dust", [] { return new DustParticle(nullptr); }, {{0.03f, 34}, {0.045f, 23}, {0.06f, 17}}},
        {"smoke", [] { return new SmokeParticle(nullptr); }, {{0.03f, 34}, {0.045f, 23}, {0.06f, 17}}},
    };
    for (const auto& c : cases) {
        std::set<float> seen;
        for (int i = 0; i < 60; ++i) {
            std::unique_ptr<Particle> particle{c.make()};
            auto expected = c.lifetimes.end();
            // Searches with a tolerance where a map lookup would need the exact float. The listed
            // fades are at least 0.01 apart, so no more than one entry can match.
            for (auto it = c.lifetimes.begin(); it != c.lifetimes.end(); ++it)
                if (std::fabs(it->first - particle->fade) < 1e-6f)
                    expected = it;
            // Has to stop the test here, since the lines below read through the iterator and the
            // end iterator must not be dereferenced.
            ASSERT_NE(expected, c.lifetimes.end()) << c.kind << " fade " << particle->fade;
            seen.insert(expected->first);
            EXPECT_NEAR(Lifetime(*particle), expected->second, 1) << c.kind << " fade " << particle->fade;
            // Lifetime has run the particle to its end, so this ties the end to the alpha being
            // used up and not to a separate tick count.
            EXPECT_LE(particle->alpha, 0.0f);
        }
        EXPECT_EQ(seen.size(), 3u) << c.kind;
    }
}

TEST_F(EffectTest, TarBubbleShrinksWaitsAndPops)
{
    std::set<float> delays;
    for (int i = 0; i < 300; ++i) {
        TarBubble bubble(nullptr, 0, 0, 0);
        delays.insert(bubble.delay);
    }
    // Whole numbers from 25 to 49 make 49 - 25 + 1 = 25 distinct delays; checking both ends and
    // the count shows that none is left out.
    EXPECT_EQ(*delays.begin(), 25.0f);
    EXPECT_EQ(*delays.rbegin(), 49.0f);
    EXPECT_EQ(delays.size(), 25u);

    TarBubble bubble(nullptr, 10, 20, 30);
    bubble.delay = 25;
    int shrinking = 0;
    // Stops on the tick that brings the size to zero, which the body does not count, so 1 is added
    // below. The Update test comes first and also ends the loop if the bubble finishes early.
    while (bubble.Update() && bubble.size != 0.0f)
        ++shrinking;
    EXPECT_NEAR(shrinking + 1, 77, 1);
    EXPECT_EQ(bubble.delay, 24.0f);   // the tick it vanished already counts toward the wait
    // The wait goes on from 24, and the 24th further call is the one that returns false.
    EXPECT_EQ(Lifetime(bubble), 24);
}

TEST_F(EffectTest, TarBubbleRisesAtOneOfTheMarkersAndWithoutMarkersEndsAtOnce)
{
    MeshMarker first, second;
    first.position[0] = 100;
    second.position[0] = 200;
    // Only the second marker has a height, so the check in the loop shows that x and y come from
    // the same marker.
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
    // Each end of the delay range is one value in a hundred, so far more samples are taken here
    // than for the particles.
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
    // The drop ends once it has sunk more than 10 times its scale, at about 0.1 a tick: 5 units
    // take about 50 ticks at scale 0.5, and 9.9 take about 99 at scale 0.99. Taking 201 off the
    // lifetime removes the 200 ticks of sitting and the closing tick.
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
    // Alpha goes 1, 0.5, 0, so this particle survives the first list update and ends on the
    // second, while the slow one has about 50 ticks. The base effect between them ends at once,
    // which makes the list remove an entry from its middle.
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

namespace {

// Two loaded bubble sounds on a device that records what it plays.
class TarBubblePopTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        testPlatform.Install();
        app = std::make_unique<App>();
        auto owned = std::make_unique<platform::NullSoundDevice>();
        // The sound system takes ownership of the device, so a plain pointer is kept first for
        // reading the recorded events. It is valid only until the sound system is destroyed.
        device = owned.get();
        sounds = std::make_unique<SoundSystem>(app.get(), std::move(owned));
        folder = tw_test::NewTemporaryFolder("bubble");
        content::SoundData blip;
        blip.samples.assign(64, 0.5f);
        for (const char* name : {"/bubble1.wav", "/bubble2.wav"})
            ASSERT_TRUE(content::WriteWav(folder + name, blip));
        // Loaded by path without the extension, although the files were written as .wav. The load
        // order gives the first sound device buffer 0 and the second buffer 1, which the test
        // relies on.
        resources.soundBubble1 = sounds->LoadSound((folder + "/bubble1").c_str(), 0);
        resources.soundBubble2 = sounds->LoadSound((folder + "/bubble2").c_str(), 0);
        ASSERT_EQ(device->buffers.size(), 2u);
        sounds->listenerCount = 1;
        // Plays are at full volume up to 500 from the listener and silent from 1500.
        sounds->nearDistance = 500;
        sounds->farDistance = 1500;
    }
    void TearDown() override
    {
        // The sound system was built with a pointer to the app, so it goes first.
        sounds.reset();
        app.reset();
        std::filesystem::remove_all(folder);
    }

    // The device volume a play at this volume sends.
    int DeviceVolume(float volume) const
    {
        // Uses the engine's own conversion and the current master volume, so the tests compare the
        // volume asked for and do not depend on the decibel formula.
        return SoundChannel::VolumeToHundredthsOfDecibel(volume, sounds->masterVolume);
    }

    tw_test::TestPlatform testPlatform;
    std::unique_ptr<App> app;
    platform::NullSoundDevice* device = nullptr;
    std::unique_ptr<SoundSystem> sounds;
    std::string folder;
    GlobalResources resources;
};

} // namespace

TEST_F(TarBubblePopTest, PopPlaysOneOfTheTwoBubbleSoundsAtAQuarterVolume)
{
    std::set<int> played;
    for (int i = 0; i < 40; ++i) {
        TarBubble bubble(&resources, 0, 0, 0);
        // The device's event list grows over all 40 bubbles; this index marks where the events of
        // the current one begin.
        const size_t before = device->events.size();
        while (bubble.Update()) {
            ASSERT_EQ(device->events.size(), before) << "silent until it pops";
        }
        std::vector<platform::NullSoundEvent> events(device->events.begin() + long(before), device->events.end());
        int plays = 0, volumes = 0;
        for (const auto& event : events) {
            if (event.kind == platform::NullSoundEvent::kPlay) {
                ++plays;
                played.insert(event.buffer);
            } else if (event.kind == platform::NullSoundEvent::kVolume) {
                ++volumes;
                EXPECT_EQ(event.value, DeviceVolume(0.25f));
            }
        }
        EXPECT_EQ(plays, 1);
        EXPECT_EQ(volumes, 1);
    }
    EXPECT_EQ(played, (std::set<int>{0, 1}));

    // Heard by distance: halfway between the full-volume and the silent distance.
    sounds->listeners[0] = Vector(1000, 0, 0);
    // At distance 1000 the factor is (1500 - 1000) / (1500 - 500) = 0.5, so the quarter volume
    // becomes 0.125. Size 0 and delay 1 skip the shrinking and the wait, and the very next Update
    // is the pop.
    TarBubble far(&resources, 0, 0, 0);
    far.size = 0;
    far.delay = 1;
    EXPECT_FALSE(far.Update());
    EXPECT_EQ(device->events.back().kind, platform::NullSoundEvent::kPlay);
    bool volumeSent = false;
    // Goes backwards because the volumes of the earlier bubbles are still in the list; the first
    // one found from the end belongs to this pop.
    for (auto it = device->events.rbegin(); it != device->events.rend(); ++it)
        if (it->kind == platform::NullSoundEvent::kVolume) {
            EXPECT_EQ(it->value, DeviceVolume(0.125f));
            volumeSent = true;
            break;
        }
    EXPECT_TRUE(volumeSent);

    // Without its sounds the bubble still pops, silently.
    GlobalResources none;
    TarBubble quiet(&none, 0, 0, 0);
    quiet.size = 0;
    quiet.delay = 1;
    const size_t before = device->events.size();
    EXPECT_FALSE(quiet.Update());
    EXPECT_EQ(device->events.size(), before);
}
