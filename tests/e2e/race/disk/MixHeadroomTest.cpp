// The game's real mix, written by SDL's disk audio driver, over the first three races of a
// tournament at the default volumes: the GO whistle over the race song, the bumpers of the
// Beginner race and the fast rolls of the Intermediate race leave headroom, and the mix is
// still as loud as a player expects. The game advances one tick per 1/88 s of written output,
// so each sound lands in the mix about where it would in real time, however loaded the machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/SoundSystem.h"
#include "engine/core/RegistryKey.h"
#include "platform/files/Files.h"
#include "platform/sound/sdl/MixLimiter.h"
#include "tests/support/DiskAudioGameTest.h"
#include "tests/support/DiskAudioOutput.h"
#include "tools/racepilot/RaceRun.h"
#include "BuildPaths.h"

namespace {

constexpr int kRate = 44100;
constexpr int kUpdatesPerSecond = 88;
constexpr int kTickLimit = kUpdatesPerSecond * 120;
constexpr int kFullScale = 32767;
constexpr int kRaces[] = {1, 2, 3};  // GO of the first race, bumpers, fast rolls

double Dbfs(double level) { return level > 0 ? 20.0 * std::log10(level / kFullScale) : -120.0; }

// Peak, RMS and full-scale samples of a stretch of raw 16-bit stereo output.
struct Level {
    int peak = 0;
    double sumSquares = 0;
    long samples = 0;
    long fullScale = 0;

    void Add(int s)
    {
        peak = std::max(peak, std::abs(s));
        sumSquares += double(s) * s;
        ++samples;
        fullScale += std::abs(s) >= kFullScale;
    }
    double Rms() const { return samples ? std::sqrt(sumSquares / double(samples)) : 0.0; }
};

struct MixLevels {
    Level whole;
    std::vector<Level> seconds;
};

MixLevels Measure(const std::vector<uint8_t>& raw)
{
    MixLevels levels;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        const size_t second = i / (size_t(kRate) * 4);
        if (second >= levels.seconds.size())
            levels.seconds.resize(second + 1);
        const int s = int16_t(raw[i] | (raw[i + 1] << 8));
        levels.whole.Add(s);
        levels.seconds[second].Add(s);
    }
    return levels;
}

void Print(const char* what, const MixLevels& levels)
{
    std::printf("%s: %zu s, peak %.1f dBFS, RMS %.1f dBFS, %ld samples at full scale\n", what,
                levels.seconds.size(), Dbfs(levels.whole.peak), Dbfs(levels.whole.Rms()), levels.whole.fullScale);
    for (size_t s = 0; s < levels.seconds.size(); ++s) {
        const Level& l = levels.seconds[s];
        std::printf("  %3zu s: peak %6.1f dBFS, RMS %6.1f dBFS, full scale %ld\n", s, Dbfs(l.peak), Dbfs(l.Rms()),
                    l.fullScale);
    }
}

// A session's volumes and what its mix must show.
struct Session {
    const char* name;
    float soundVolume;   // the options' sound volume (the music stays at its default)
    double highestPeak;  // dBFS, below which every sample stays
    double lowestRms;    // dBFS, the whole session's loudness at least
};

void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

// At the default volumes the content leaves headroom on its own: the limiter that guards the
// sum never acts. The music alone leaves room for the sound effects over it.
const Session kSessions[] = {
    {"DefaultVolumes", 1.0f, Dbfs(platform::MixLimiter::kThreshold * kFullScale), -20.0},
    {"MusicAlone", 0.0f, -6.0, -23.0},
};

class MixHeadroomTest : public DiskAudioGameTest<PilotGame>, public ::testing::WithParamInterface<Session> {
protected:
    // Plays the races, each tick followed by a wait for its 1/88 s of output; the levels of
    // the mix once the game has ended. TW_MIX_KEEP=file keeps the raw mix there (16-bit stereo
    // at 44100 Hz) to listen to.
    MixLevels PlayRaces()
    {
        const tw_test::DiskAudioOutput mix(output);
        std::uintmax_t start = 0, ticks = 0;
        bool inStep = true;
        auto keepStep = [&] {
            // Counted from each race's first tick: the load before it takes what time it needs.
            if (ticks == 0)
                start = mix.Frames();
            inStep = inStep && mix.WaitForFrames(start + ++ticks * kRate / kUpdatesPerSecond);
        };
        for (int race : kRaces) {
            ticks = 0;
            const RaceRun run = FinishRace(*game, race, kTickLimit, nullptr, GameApp::Normal, {}, keepStep);
            EXPECT_TRUE(run.reached) << run.title;
        }
        EXPECT_TRUE(inStep) << "the sound output stalled";
        game.reset();
        std::vector<uint8_t> raw;
        EXPECT_TRUE(platform::ReadWholeFile(output, raw, SIZE_MAX));
        if (const char* keep = std::getenv("TW_MIX_KEEP"))
            std::filesystem::copy_file(output, keep, std::filesystem::copy_options::overwrite_existing);
        return Measure(raw);
    }

};

}  // namespace

TEST_P(MixHeadroomTest, TheFirstRacesOfATournamentLeaveHeadroomAndStayLoud)
{
    const Session& session = GetParam();
    ASSERT_NE(game->soundSystem->device, nullptr) << "no audio output";
    backend->logCalls = false;  // thousands of frames
    game->soundSystem->masterVolume = session.soundVolume;
    const MixLevels levels = PlayRaces();
    Print(session.name, levels);
    ASSERT_GT(levels.seconds.size(), 30u);
    EXPECT_EQ(levels.whole.fullScale, 0);
    EXPECT_LT(Dbfs(levels.whole.peak), session.highestPeak);
    EXPECT_GT(Dbfs(levels.whole.Rms()), session.lowestRms);
}

INSTANTIATE_TEST_SUITE_P(Volumes, MixHeadroomTest, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });
