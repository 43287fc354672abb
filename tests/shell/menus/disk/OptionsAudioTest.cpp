// The options menu's sound and music sliders change what is heard at once: the game's real mix,
// written by SDL's disk audio driver, goes silent and loud again as the sliders move.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Music.h"
#include "engine/audio/MusicSystem.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/RegistryKey.h"
#include "engine/gadget/GadgetManager.h"
#include "platform/files/Files.h"
#include "shell/menus/OptionsMenu.h"
#include "tests/support/DiskAudioGameTest.h"
#include "tests/support/DiskAudioOutput.h"
#include "tests/support/MenuGame.h"

namespace {

constexpr int kRate = 44100;
constexpr int kWindowFrames = kRate / 50;   // 20 ms

// Each 20 ms of raw 16-bit stereo output, folded into runs: true loud, false silent.
std::vector<bool> Shape(const std::vector<uint8_t>& raw)
{
    std::vector<bool> shape;
    const size_t windowBytes = size_t(kWindowFrames) * 4;
    for (size_t start = 0; start + windowBytes <= raw.size(); start += windowBytes) {
        double sum = 0;
        for (size_t i = start; i < start + windowBytes; i += 2) {
            const int16_t s = int16_t(raw[i] | (raw[i + 1] << 8));
            sum += double(s) * s;
        }
        const bool loud = std::sqrt(sum / (kWindowFrames * 2)) > 100.0;
        if (shape.empty() || shape.back() != loud)
            shape.push_back(loud);
    }
    return shape;
}

class OptionsAudioTest : public DiskAudioGameTest<MenuGame> {
protected:
    void Slide(OptionsMenu& menu, const char* id, int direction)
    {
        for (int i = 0; i < 10; ++i)
            menu.OnAdjust(id, direction);
        game->Update();
    }
};

} // namespace

TEST_F(OptionsAudioTest, SlidersSilenceAndRestoreWhatIsHeardAtOnce)
{
    ASSERT_NE(game->soundSystem->device, nullptr) << "no audio output";
    ASSERT_NE(game->gameMusic, nullptr);
    Sound* whistle = game->soundSystem->LoadSound("sounds\\whistle", 0);
    ASSERT_EQ(whistle->channels.Count(), 1);
    auto* menu = new OptionsMenu(game.get(), "MAIN");
    game->gadgetManager->Add(menu);
    game->Update();
    tw_test::DiskAudioOutput mix(output);

    ASSERT_TRUE(mix.Wait(300));
    game->gameMusic->PlaySong(true, "Main Theme");
    ASSERT_TRUE(mix.Wait(600));
    Slide(*menu, "MV", -1);     // music off
    ASSERT_TRUE(mix.Wait(600));
    Slide(*menu, "MV", +1);     // music at full volume
    ASSERT_TRUE(mix.Wait(600));
    game->musicSystem->library->StopChannel(game->gameMusic->handle);
    ASSERT_TRUE(mix.Wait(400));
    whistle->Play(1.0f);
    ASSERT_TRUE(mix.Wait(700));
    Slide(*menu, "SV", -1);     // sound off: a sound played now is not heard
    whistle->Play(1.0f);
    ASSERT_TRUE(mix.Wait(700));
    game.reset();

    std::vector<uint8_t> raw;
    ASSERT_TRUE(platform::ReadWholeFile(output, raw, SIZE_MAX));
    ASSERT_GT(raw.size(), size_t(kRate) * 4) << "at least a second of output";
    // Silence, the music, silence while its slider is at OFF, the music again, silence once it
    // stopped, the whistle, and nothing for the whistle played with the sound slider at OFF.
    EXPECT_EQ(Shape(raw), (std::vector<bool>{false, true, false, true, false, true, false}));
}
