/*
 * Runs the music system against a library that plays nothing but records each call as text and
 * keeps the state of its modules. MakeSystem hands such a library to a new MusicSystem, which
 * starts it at once and loads Music objects with their song lists. Tests then compare the recorded
 * calls, or the module behind a Music's handle, with what was asked for. Fades advance only
 * through the system's Update, one step a call.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/JukeboxSong.h"
#include "engine/audio/Music.h"
#include "engine/audio/MusicSystem.h"
#include "platform/music/null/NullMusicLibrary.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

std::string Fixture(const char* name)
{
    return std::string(TW_AUDIO_FIXTURES) + "/" + name;
}

class MusicTest : public AudioFixture {
protected:
    // The system starts the library as it is built, so a test that wants failures must set them on
    // its own library and pass that in.
    std::unique_ptr<MusicSystem> MakeSystem(std::unique_ptr<platform::NullMusicLibrary> owned = nullptr)
    {
        if (!owned)
            owned = std::make_unique<platform::NullMusicLibrary>();
        // The system owns the library from here on. This pointer follows the latest system made
        // and must not be used once that system is gone.
        library = owned.get();
        return std::make_unique<MusicSystem>(app.get(), std::move(owned));
    }

    // The module with the fixture song list, as the game loads it.
    Music* LoadSong(MusicSystem& system)
    {
        Music* music = system.LoadMusic(Fixture("music/music.mo3").c_str());
        EXPECT_NE(music, nullptr);
        if (music)
            music->LoadJukebox(Fixture("jukebox.xml").c_str());
        return music;
    }

    // Matches the whole recorded text, arguments included.
    bool Called(const std::string& call) const
    {
        return std::find(library->calls.begin(), library->calls.end(), call) != library->calls.end();
    }

    platform::NullMusicLibrary* library = nullptr;
};

TEST_F(MusicTest, StartsOnTheFirstDeviceAndSetsTheGlobalVolume)
{
    auto system = MakeSystem();
    // The default volume of 0.8 reaches the library as a whole percentage, 80.
    EXPECT_EQ(library->calls, (std::vector<std::string>{"Init(1,44100)", "Start()", "SetGlobalMusicVolume(80)"}));
    EXPECT_TRUE(headless->MessageBoxes().empty());
    // Switching off sends 0 but keeps the chosen volume, so switching on again brings back 80.
    system->ApplyGlobalVolume(false);
    EXPECT_EQ(library->globalVolume, 0);
    system->ApplyGlobalVolume(true);
    EXPECT_EQ(library->globalVolume, 80);
}

TEST_F(MusicTest, FallsBackToTheSilentDevice)
{
    auto owned = std::make_unique<platform::NullMusicLibrary>();
    // Only device 1 fails. The system then tries device 0 and, as that works, shows no message.
    owned->initFails[1] = platform::kMusicErrorDriver;
    auto system = MakeSystem(std::move(owned));
    EXPECT_EQ(library->device, platform::kMusicDeviceNone);
    EXPECT_TRUE(Called("Init(0,44100)"));
    EXPECT_TRUE(headless->MessageBoxes().empty());
}

TEST_F(MusicTest, FailedStartShowsTheReason)
{
    struct Case {
        int code;
        const char* reason;
    } cases[] = {
        {platform::kMusicErrorDriver, "There is no available device driver... the device may already be in use."},
        {platform::kMusicErrorDevice, "The device number specified is invalid."},
        {platform::kMusicErrorAlreadyInitialized, "libopenmpt has already been initialized."},
        {platform::kMusicErrorFileOpen, "Some other mystery problem!"},  // a load-only code
        {77, "Some other mystery problem!"},
    };
    for (const Case& c : cases) {
        auto owned = std::make_unique<platform::NullMusicLibrary>();
        // Both the real and the silent device must fail before the player is told.
        owned->initFails[1] = c.code;
        owned->initFails[0] = c.code;
        // The boxes of earlier rounds stay in the list, so each round looks for exactly one more.
        std::size_t boxes = headless->MessageBoxes().size();
        auto system = MakeSystem(std::move(owned));
        ASSERT_EQ(headless->MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(headless->MessageBoxes().back().first, "Music Interface Error");
        EXPECT_EQ(headless->MessageBoxes().back().second,
                  std::string("The libopenmpt music interface could not initialize because:\n\n[") + c.reason +
                      "]\n\nMusic will not play during the game.");
        // The calls after Init are made even though it failed.
        EXPECT_TRUE(Called("Start()"));
        EXPECT_TRUE(Called("SetGlobalMusicVolume(80)"));
        // Loads then fail harmlessly.
        EXPECT_EQ(system->LoadMusic(Fixture("music/music.mo3").c_str()), nullptr);
    }
}

TEST_F(MusicTest, LoadErrorTexts)
{
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {1, "There is insufficent memory."},
        {2, "The file could not be opened."},
        {6, "The file's format is not recognised/supported."},
        {8, "libopenmpt's Init has not been successfully called."},
        {21, "Couldn't initialize 3D support."},
        {3, "Some other mystery problem!"},
        {-1, "Some other mystery problem!"},
    };
    // Codes without a text of their own, such as 3 and -1 here, share the last answer.
    for (const Case& c : cases)
        EXPECT_STREQ(MusicSystem::LoadErrorText(c.code), c.text) << c.code;
}

TEST_F(MusicTest, FailedLoadListsNothing)
{
    auto system = MakeSystem();
    EXPECT_EQ(system->LoadMusic(PathOf("music\\missing.mo3").c_str()), nullptr);
    // The first load fails for a missing file and the second, on a good file, by a forced format
    // error; neither may leave an entry in the system's list.
    EXPECT_EQ(library->error, platform::kMusicErrorFileOpen);
    library->loadFailCode = platform::kMusicErrorFormat;
    EXPECT_EQ(system->LoadMusic(Fixture("music/music.mo3").c_str()), nullptr);
    EXPECT_EQ(system->musics.Count(), 0);
}

TEST_F(MusicTest, SongListAndPlaySong)
{
    auto system = MakeSystem();
    Music* music = LoadSong(*system);
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->songs.Count(), 4);
    // Positions in the song list are hexadecimal, so 1A is order 26, the number seen in the Play
    // call below.
    EXPECT_EQ(static_cast<JukeboxSong*>(music->songs.Get(1))->position, 0x1A);

    library->calls.clear();
    music->PlaySong(true, "RACE ONE");  // the first of the two that match regardless of case
    EXPECT_EQ(library->calls, (std::vector<std::string>{"SetChannelVolume(1,100)", "Play(1,26,-1,1)"}));
    const platform::NullMusicLibrary::Module* module = library->Find(music->handle);
    EXPECT_EQ(module->order, 0x1A);
    EXPECT_TRUE(module->looping);

    music->PlaySong(false, "menu");
    // The position packs the row above the low 16 bits and the order within them: 65538 is 1 *
    // 65536 + 2, so order 2, row 1. The third number is -1 for a looping song and 0 for one played
    // once.
    EXPECT_EQ(library->calls.back(), "Play(1,65538,0,1)");
    EXPECT_EQ(module->order, 2);
    EXPECT_EQ(module->row, 1);
    EXPECT_FALSE(module->looping);

    std::size_t before = library->calls.size();
    music->PlaySong(true, "Nothing Like It");
    // An unknown name makes no library call at all, so whatever is playing goes on.
    EXPECT_EQ(library->calls.size(), before);
}

TEST_F(MusicTest, OddSongList)
{
    auto system = MakeSystem();
    Music* music = system->LoadMusic(Fixture("music/music.mo3").c_str());
    music->LoadJukebox(Fixture("odd.xml").c_str());
    ASSERT_EQ(music->songs.Count(), 2);
    auto* broken = static_cast<JukeboxSong*>(music->songs.Get(0));
    auto* lower = static_cast<JukeboxSong*>(music->songs.Get(1));
    EXPECT_STREQ(broken->name.Text(), "Broken");
    // A position that can't be read doesn't drop the song; it stays in the list and starts at 0.
    EXPECT_EQ(broken->position, 0);  // not hexadecimal
    EXPECT_STREQ(lower->name.Text(), "Lower");
    EXPECT_EQ(lower->position, 7);

    music->LoadJukebox(PathOf("none.xml").c_str());
    // A file that can't be opened leaves the songs already loaded in place.
    EXPECT_EQ(music->songs.Count(), 2);
    // An empty list and a cut one add nothing either.
    for (const char* text : {"", "<"}) {
        std::ofstream(PathOf("cut.xml"), std::ios::binary) << text;
        music->LoadJukebox(PathOf("cut.xml").c_str());
        EXPECT_EQ(music->songs.Count(), 2) << '"' << text << '"';
    }
}

TEST_F(MusicTest, FadeInReachesFullVolumeExactly)
{
    app->updateRate = 88;
    auto system = MakeSystem();
    Music* music = LoadSong(*system);
    music->FadeInSong("Title", 2.0f, true);
    EXPECT_FLOAT_EQ(music->fadeStep, 0.0044f);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_EQ(library->Find(music->handle)->channelVolume, 0);
    // 227 steps of 0.0044 make 0.9988, which the channel gets as 99, cut and not rounded.
    for (int i = 0; i < 227; ++i)
        system->Update();
    EXPECT_TRUE(music->fadingIn);
    EXPECT_LT(music->volume, 1.0f);
    EXPECT_EQ(library->Find(music->handle)->channelVolume, 99);
    // Step 228 would come to 1.0032. The volume is held at exactly 1, so the equality check below
    // is sound.
    system->Update();
    EXPECT_FALSE(music->fadingIn);
    EXPECT_EQ(music->volume, 1.0f);
    EXPECT_EQ(library->Find(music->handle)->channelVolume, 100);
}

TEST_F(MusicTest, FadeOutStopsAndSurvivesANewSong)
{
    auto system = MakeSystem();
    Music* music = LoadSong(*system);
    music->PlaySong(true, "Title");
    // Set by hand to make each Update take off exactly a quarter.
    music->fadeStep = 0.25f;
    music->fadingOut = true;
    system->Update();
    EXPECT_EQ(library->Find(music->handle)->channelVolume, 75);
    // The new song starts again at full volume but the fade goes on: three updates leave 0.25 and
    // the fourth reaches 0 and stops it. Had the volume stayed at 0.75, the third would already
    // have ended it.
    music->PlaySong(true, "Menu");
    EXPECT_TRUE(music->fadingOut);
    for (int i = 0; i < 3; ++i)
        system->Update();
    EXPECT_TRUE(library->Find(music->handle)->playing);
    system->Update();
    EXPECT_FALSE(music->fadingOut);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_FALSE(library->Find(music->handle)->playing);
    EXPECT_EQ(library->Find(music->handle)->channelVolume, 0);
}

TEST_F(MusicTest, CloneLoadsTheModuleAgainWithTheSongs)
{
    auto system = MakeSystem();
    Music* first = LoadSong(*system);
    // A clone has a module and handle of its own, so it can play a different song at the same time
    // as the first, as checked below.
    Music* second = first->Clone();
    Music* third = first->Clone();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(system->musics.Count(), 3);
    EXPECT_EQ(library->modules.size(), 3u);
    EXPECT_NE(second->handle, third->handle);
    ASSERT_EQ(third->songs.Count(), 4);
    EXPECT_STREQ(static_cast<JukeboxSong*>(third->songs.Get(3))->name.Text(), "Menu");

    first->PlaySong(true, "Title");
    third->PlaySong(true, "Menu");
    EXPECT_TRUE(library->Find(first->handle)->playing);
    EXPECT_TRUE(library->Find(third->handle)->playing);

    // A clone has to load the module again, so it can fail like any load and then gives null.
    library->loadFailCode = platform::kMusicErrorMemory;
    EXPECT_EQ(first->Clone(), nullptr);
}

TEST_F(MusicTest, MusicVolumeSetting)
{
    {
        // The volume is read when a system is built and written when it is destroyed, so each step
        // here has a block of its own.
        auto system = MakeSystem();
        EXPECT_EQ(system->musicVolume, 0.8f);
    }
    PutFloat("Music Volume", 0.5f);
    {
        auto system = MakeSystem();
        EXPECT_EQ(system->musicVolume, 0.5f);
        EXPECT_TRUE(Called("SetGlobalMusicVolume(50)"));
        // Changed without any call to save; the end of this block stores it.
        system->musicVolume = 0.3f;
    }
    float stored = 0;
    ASSERT_NE(Stored("Music Volume"), nullptr);
    // The setting is the float's four raw bytes, so 0.3f comes back exactly.
    std::memcpy(&stored, Stored("Music Volume")->bytes.data(), 4);
    EXPECT_EQ(stored, 0.3f);

    // Not a number: the default volume, saved in its place.
    PutFloat("Music Volume", std::nanf(""));
    {
        auto system = MakeSystem();
        EXPECT_EQ(system->musicVolume, MusicSystem::DefaultVolume);
        EXPECT_TRUE(Called("SetGlobalMusicVolume(80)"));
    }
    // The system replaced the unusable value when it closed, so the next start finds a normal
    // volume.
    std::memcpy(&stored, Stored("Music Volume")->bytes.data(), 4);
    EXPECT_EQ(stored, MusicSystem::DefaultVolume);
}

}  // namespace
