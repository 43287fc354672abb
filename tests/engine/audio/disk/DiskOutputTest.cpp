/*
 * Plays a looping effect and then a song through the real mixer, with the output going to a raw
 * file instead of a sound card, and checks what could be heard. The engine part runs in an inner
 * scope with pauses between the starts and stops. The file is then cut into 20 ms windows, Levels
 * grades their loudness, and Shape reduces the grades to an alternation of sound and silence. That
 * makes the result independent of exact timing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/audio/Music.h"
#include "engine/audio/MusicSystem.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/RegistryKey.h"
#include "platform/files/Files.h"
#include "platform/settings/memory/MemorySettings.h"
#include "tests/support/DiskAudioOutput.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

namespace {

constexpr int Rate = 44100;
// 44100 / 50 = 882 frames, or 3528 bytes of stereo 16-bit output.
constexpr int WindowFrames = Rate / 50;  // 20 ms

std::string Fixture(const char* name)
{
    return std::string(TW_AUDIO_FIXTURES) + "/" + name;
}

// Loudness of each 20 ms of raw 16-bit stereo output: 0 silent, 1 quiet, 2 loud.
std::vector<int> Levels(const std::vector<uint8_t>& raw)
{
    std::vector<int> levels;
    const std::size_t frameBytes = 4;
    // A rest at the end that is shorter than a whole window is dropped.
    for (std::size_t start = 0; start + WindowFrames * frameBytes <= raw.size(); start += WindowFrames * frameBytes) {
        double sum = 0;
        bool anything = false;
        for (std::size_t i = start; i < start + WindowFrames * frameBytes; i += 2) {
            // Samples are little-endian; the cast restores the sign, so the bytes FF FF become -1
            // and not 65535.
            int16_t s = int16_t(raw[i] | (raw[i + 1] << 8));
            // Summed as double, since 1764 squares of up to 2^30 would overflow an int.
            sum += double(s) * s;
            anything |= s != 0;
        }
        double rms = std::sqrt(sum / (WindowFrames * 2));
        // Silence means that every sample is exactly zero. A window with faint sound counts as
        // quiet, so leftovers after a stop cannot pass as silence.
        levels.push_back(!anything ? 0 : rms > 300 ? 2 : 1);
    }
    return levels;
}

// Runs of equal levels, with quiet windows (the edges of a sound) folded into their loud neighbours.
std::vector<int> Shape(const std::vector<int>& levels)
{
    std::vector<int> shape;
    for (int level : levels) {
        // For example 0, 0, 1, 2, 2, 1, 0 becomes 0, 2, 0.
        int v = level == 1 ? 2 : level;
        if (shape.empty() || shape.back() != v)
            shape.push_back(v);
    }
    return shape;
}

TEST(DiskOutputTest, EffectThenSongAreHeardAndStopsAreSilent)
{
    std::string folder = tw_test::NewTemporaryFolder("disk");
    std::string output = folder + "/out.raw";
    // Must exist before the SoundSystem, which is given no device here and opens the one the
    // platform offers.
    tw_test::TestPlatform testPlatform({.audio = tw_test::Audio::Disk, .diskAudioFile = output.c_str()});
    tw_test::DiskAudioOutput mix(output);

    // Declared outside the scope because the app's registry key points to it.
    platform::MemorySettings settings;
    {
        App app;
        // The key is replaced before the sound system is built, since that reads its volume from
        // the settings. The stored settings of the machine thus have no influence.
        delete app.registryKey;
        app.registryKey = new RegistryKey(&settings);
        app.registryKey->SetPath("Quorvane\\DiskTest");

        SoundSystem sounds(&app);
        ASSERT_NE(sounds.device, nullptr);
        MusicSystem musics(&app);
        Music* music = musics.LoadMusic(Fixture("music/music.mo3").c_str());
        ASSERT_NE(music, nullptr);
        music->LoadJukebox(Fixture("jukebox.xml").c_str());
        Sound* beep = sounds.LoadSound(Fixture("beep").c_str(), 0);
        ASSERT_EQ(beep->channels.Count(), 1);

        ASSERT_TRUE(mix.Wait(200));
        SoundChannel* channel = beep->NextChannel();
        channel->PlayLooping(1.0f);
        ASSERT_TRUE(mix.Wait(400));
        channel->Stop();
        ASSERT_TRUE(mix.Wait(500));
        music->PlaySong(true, "Title");
        ASSERT_TRUE(mix.Wait(600));
        // The handle is read after PlaySong, which starts the song, and the library is then told
        // to stop exactly that channel.
        platform::MusicHandle handle = music->handle;
        musics.library->StopChannel(handle);
        ASSERT_TRUE(mix.Wait(400));
    }

    // The systems and the app are gone by now, so the file is read only after they have stopped
    // using the output.
    std::vector<uint8_t> raw;
    ASSERT_TRUE(platform::ReadWholeFile(output, raw, SIZE_MAX));
    std::vector<int> levels = Levels(raw);
    ASSERT_GT(levels.size(), 50u);
    std::vector<int> shape = Shape(levels);
    // Silence, the effect, silence once it stopped, the song, silence once it stopped.
    EXPECT_EQ(shape, (std::vector<int>{0, 2, 0, 2, 0}));

    // Each sound lasts about as long as it played, and the gap between them is real silence.
    int runs[5] = {};
    // No level is -1, so the first window opens run 0.
    int run = -1, previous = -1;
    for (int level : levels) {
        int v = level == 1 ? 2 : level;
        if (v != previous) {
            ++run;
            previous = v;
        }
        // A wrong shape above does not end the test, so there may be more than five runs; the
        // check keeps the index inside the array.
        if (run >= 0 && run < 5)
            ++runs[run];
    }
    // The limits are about half of what was played, which leaves room for timing: 400 ms are 20
    // windows, 500 ms are 25 and 600 ms are 30.
    EXPECT_GT(runs[1], 10);  // the effect, 400 ms
    EXPECT_GT(runs[2], 10);  // 500 ms of nothing
    EXPECT_GT(runs[3], 15);  // the song, 600 ms
    std::string command = "rm -rf '" + folder + "'";
    (void)std::system(command.c_str());
}

}  // namespace
