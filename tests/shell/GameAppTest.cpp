/*
 * Checks how the game object starts, stores its settings and high scores, and answers key presses,
 * over headless systems and an in-memory settings store. The settings tests plant raw values with
 * Put, or change fields and save, and then build a second game, so that only stored data can carry
 * a value across. Build is enough where the constructor and LoadSettings are under test; Start
 * also initialises sound, music, input and the controllers. The input tests set device state first
 * and then run Update, because a key change counts only after an update turn has seen it.
 */
#include "tests/shell/ShellFixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/HighScoreTable.h"
#include "engine/input/Controller.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "platform/files/Files.h"
#include "shell/menus/OptionsMenu.h"

using platform::ValueType;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class GameAppTest : public ShellFixture {};

// The key's default code, so tests that press it rely on no other binding having been planted in
// the settings.
constexpr int kAction1 = Keyboard::DefaultAction1;

}  // namespace

// Nothing is planted beforehand, so what LoadSettings leaves in the fields is purely the set of
// defaults.
TEST_F(GameAppTest, FirstRunDefaults)
{
    GameApp& app = Build();
    app.LoadSettings();
    EXPECT_EQ(app.mouseSensitivity, 0.5f);
    EXPECT_FALSE(app.mirrorUnlocked);
    for (int i = 0; i < GameApp::UnlockCount; ++i) {
        EXPECT_FALSE(app.raceUnlocked[i]);
        EXPECT_FALSE(app.arenaUnlocked[i]);
    }
    EXPECT_TRUE(app.rightButtonPause);
    for (int i = 0; i < GameApp::RaceSlots; ++i) {
        // 99999900 stands for "no time yet"; it is a very large time, so a real result compares as
        // faster.
        EXPECT_EQ(app.bestTime[i], 99999900);
        for (int m = 0; m < GameApp::MedalKinds; ++m)
            EXPECT_EQ(app.medals[i][m], 0);
    }
    // The first player starts on controller 1, the mouse, and the second on 0, the keyboard. The
    // other two start on 100, which is no index into the four controllers.
    const int32_t choices[] = {1, 0, 100, 100};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(app.controllerChoice[i], choices[i]);
    EXPECT_TRUE(std::filesystem::is_directory(playerData)) << "made in the player's folder";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "share") << "nothing in the folder the game reads its data from";
}

// The high scores an older layout kept in the game's data folder are the table of the first
// start that finds none in the player's folder; the game keeps them there from then on, and the
// older file stays as it was.
TEST_F(GameAppTest, TheHighScoresOfAnOlderLayoutAreTakenOverAndTheOldFileStays)
{
    // The folder has to exist before the game is built, because the older table is looked for
    // while the constructor runs.
    std::filesystem::create_directories(folder / "Data");
    {
        HighScoreTable older(5);
        older.Add("OLD HAND", 99999);
        ASSERT_TRUE(older.Save((folder / "Data" / "HS.CFG").c_str()));
    }
    // The bytes are taken before the game starts, so the comparison at the end shows whether the
    // game rewrote the old file, even with equal contents in another form.
    const std::string olderBytes = [&] {
        std::ifstream in(folder / "Data" / "HS.CFG", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    GameApp& app = Build();
    EXPECT_STREQ(app.highScores->Name(0), "OLD HAND");
    app.highScores->Add("NEW HAND", 123456);
    // The player's file is read only once the game is gone, so the test holds whether the table is
    // written on Add or on destruction.
    game.reset();

    HighScoreTable kept(5);
    ASSERT_TRUE(kept.Load((playerData / "HS.CFG").c_str()));
    // 123456 beats 99999, so the new entry goes in above the one taken over, which moves down to
    // second place.
    EXPECT_STREQ(kept.Name(0), "NEW HAND");
    EXPECT_STREQ(kept.Name(1), "OLD HAND");
    std::ifstream in(folder / "Data" / "HS.CFG", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), olderBytes);

    // Started again, the player's own table is the one read.
    EXPECT_STREQ(Build().highScores->Name(0), "NEW HAND");
}

// The fields are set to values that differ from their defaults, with some neighbours left alone,
// so a value stored under the wrong index or name shows up after the second load.
TEST_F(GameAppTest, SettingsSurviveASaveAndALoad)
{
    {
        GameApp& app = Build();
        app.mouseSensitivity = 0.75f;
        app.mirrorUnlocked = true;
        app.raceUnlocked[0] = true;
        app.raceUnlocked[8] = true;
        app.arenaUnlocked[4] = true;
        app.rightButtonPause = false;
        app.bestTime[1] = 4321;
        app.bestTime[12] = 99999;
        app.medals[3][2] = 1;
        app.medals[19][3] = 1;
        app.controllerChoice[0] = 2;
        // 99 survives the round trip although the game has only four controllers, whereas a stored
        // 4 falls back to the default in the next test. The accepted numbers are therefore not one
        // unbroken run from 0.
        app.controllerChoice[1] = 99;
        app.controllerChoice[3] = 3;
        app.SaveSettings();
        // Destroying the first game leaves the settings store as the only place the second can get
        // its values from. The reference app is dead from here on, hence the block around it.
        game.reset();
    }
    const auto* stored = settings->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", "BestTime");
    ASSERT_NE(stored, nullptr);
    // Twenty race slots of four bytes each.
    EXPECT_EQ(stored->bytes.size(), 80u);
    // Byte 4 is the low byte of the second time, since each time takes four bytes, low byte first:
    // 4321 is 0x10E1, so 0xE1 is expected here.
    EXPECT_EQ(stored->bytes[4], 4321 & 0xFF);
    EXPECT_EQ(settings->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", "DizzyRace")->bytes.size(), 1u);

    GameApp& app = Build();
    app.LoadSettings();
    EXPECT_EQ(app.mouseSensitivity, 0.75f);
    EXPECT_TRUE(app.mirrorUnlocked);
    EXPECT_TRUE(app.raceUnlocked[0]);
    EXPECT_FALSE(app.raceUnlocked[1]);
    EXPECT_TRUE(app.raceUnlocked[8]);
    EXPECT_TRUE(app.arenaUnlocked[4]);
    EXPECT_FALSE(app.arenaUnlocked[0]);
    EXPECT_FALSE(app.rightButtonPause);
    EXPECT_EQ(app.bestTime[0], 99999900);
    EXPECT_EQ(app.bestTime[1], 4321);
    EXPECT_EQ(app.bestTime[12], 99999);
    EXPECT_EQ(app.medals[3][2], 1);
    EXPECT_EQ(app.medals[19][3], 1);
    EXPECT_EQ(app.medals[3][1], 0);
    EXPECT_EQ(app.controllerChoice[0], 2);
    EXPECT_EQ(app.controllerChoice[1], 99);
    // This slot was not changed before the save, so its default of 100 has to come back through
    // the store as well.
    EXPECT_EQ(app.controllerChoice[2], 100);
    EXPECT_EQ(app.controllerChoice[3], 3);
}

// Values of another size or number than the game writes: a flag is set only by a single byte
// holding 1, an unreadable number reads as 0, shorter arrays fill their first bytes, medal
// bytes are taken as stored. Only a controller outside the table keeps its default.
TEST_F(GameAppTest, ValuesOfAnotherSizeOrNumberFollowTheReadingRules)
{
    const uint8_t two = 2;
    // Both bytes are 1, so a reader that looked only at the first one would wrongly set the flag.
    const uint8_t longFlag[2] = {1, 1};
    // The first four bytes alone would make a usable fraction other than 0. The expected 0 shows
    // that an over-long value is rejected as a whole and not cut to size.
    const uint8_t longFloat[8] = {0, 0, 0x40, 0x3F, 0, 0, 0, 0};
    const int32_t badChoice = 4;
    // Cutting this to four bytes would give 2, while the test expects 0.
    const uint8_t longChoice[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t shortChoice = 3;
    // Six bytes cover the first time completely and only half of the second.
    const uint8_t shortTimes[6] = {1, 0, 0, 0, 2, 0};
    // One byte for each of 20 slots times 4 kinds. Element 79 is therefore medals[19][3], as 19 *
    // 4 + 3 = 79.
    uint8_t medals[80] = {};
    medals[0] = 1;
    medals[1] = 7;
    medals[79] = 2;
    // Stored with size 0 below, so this byte only supplies a valid address and its content is not
    // part of the value.
    const uint8_t zeroByte = 0;

    struct Case {
        const char* what;
        const char* name;
        ValueType type;
        const void* data;
        uint32_t size;
    };
    // The second controller's value is left out on purpose, so that the checks can tell an absent
    // value from an unreadable one: absent gives the default, unreadable gives 0.
    const Case cases[] = {
        {"a flag stored as 2", "DizzyRace", ValueType::Binary, &two, 1},
        {"a two-byte flag", "MirrorTournament", ValueType::Binary, longFlag, 2},
        {"a pause flag stored as 2", "RightButtonPause", ValueType::Binary, &two, 1},
        {"an over-long sensitivity", "MouseSensitivity", ValueType::Binary, longFloat, 8},
        {"a controller outside the table", "2PController1", ValueType::WholeNumber, &badChoice, 4},
        {"an over-long controller", "2PController3", ValueType::Binary, longChoice, 8},
        {"a one-byte controller", "2PController4", ValueType::Binary, &shortChoice, 1},
        {"short best times", "BestTime", ValueType::Binary, shortTimes, 6},
        {"medal bytes of 7 and 2", "Medals", ValueType::Binary, medals, 80},
        {"an empty arena flag", "SkyArena", ValueType::Binary, &zeroByte, 0},
    };
    for (const Case& c : cases)
        Put(c.name, c.type, c.data, c.size);

    GameApp& app = Build();
    app.LoadSettings();
    EXPECT_FALSE(app.raceUnlocked[0]);
    EXPECT_FALSE(app.mirrorUnlocked);
    // This flag's default is true, so the false here can only come from the stored 2.
    EXPECT_FALSE(app.rightButtonPause) << "present, so no default";
    EXPECT_EQ(app.mouseSensitivity, 0.0f) << "unreadable reads as 0";
    EXPECT_EQ(app.controllerChoice[0], 1) << "outside the table: the default";
    EXPECT_EQ(app.controllerChoice[1], 0) << "absent: the default";
    EXPECT_EQ(app.controllerChoice[2], 0) << "unreadable reads as 0, the keyboard";
    // A value shorter than four bytes is still read: the single byte 3 gives 3.
    EXPECT_EQ(app.controllerChoice[3], 3);
    EXPECT_EQ(app.bestTime[0], 1);
    // The last two bytes replace the low half of "no time" (99999900 = 0x05F5E09C).
    EXPECT_EQ(app.bestTime[1], 0x05F50002);
    EXPECT_EQ(app.bestTime[2], 99999900);
    EXPECT_EQ(app.medals[0][0], 1);
    EXPECT_EQ(app.medals[0][1], 7);
    EXPECT_EQ(app.medals[19][3], 2);
    EXPECT_FALSE(app.arenaUnlocked[7]);

    // What is written back is what the game holds: the flag stored as 2 becomes 0, the medal
    // bytes stay.
    app.SaveSettings();
    const auto* flag = settings->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", "DizzyRace");
    ASSERT_NE(flag, nullptr);
    // A flag is written as a single byte, the one size that the loading side accepts as set.
    ASSERT_EQ(flag->bytes.size(), 1u);
    EXPECT_EQ(flag->bytes[0], 0);
    const auto* stored = settings->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", "Medals");
    ASSERT_NE(stored, nullptr);
    // All 80 bytes are compared, so the odd counts 7 and 2 have to come through the load and the
    // save unchanged.
    EXPECT_EQ(stored->bytes, std::vector<uint8_t>(medals, medals + 80));
}

// A longer BestTime cannot be read and leaves every time as it was.
TEST_F(GameAppTest, BestTimesAreReadAsStoredUpToNoTime)
{
    // One entry more than the 20 race slots, which makes the value 84 bytes instead of 80.
    int32_t times[21];
    for (int i = 0; i < 21; ++i)
        times[i] = 5000 + i;
    Put("BestTime", ValueType::Binary, times, sizeof times);
    {
        GameApp& app = Build();
        app.LoadSettings();
        // 5001 was stored for this slot; the default shows that nothing of the over-long value was
        // used, not even the part that would fit.
        EXPECT_EQ(app.bestTime[1], 99999900);
    }

    times[2] = 0;
    times[3] = -7;
    // 100 above the "no time" value, so it must be brought down to it.
    times[4] = 100000000;
    times[5] = INT32_MAX;
    // Replaces the 84-byte value with just the first 20 times, exactly the size the game writes.
    Put("BestTime", ValueType::Binary, times, 80);
    GameApp& app = Build();
    app.LoadSettings();
    EXPECT_EQ(app.bestTime[1], 5001);
    EXPECT_EQ(app.bestTime[2], 0);
    // Only the upper end is limited; zero and negative times pass through as stored.
    EXPECT_EQ(app.bestTime[3], -7);
    EXPECT_EQ(app.bestTime[4], 99999900) << "nothing is slower than no time";
    EXPECT_EQ(app.bestTime[5], 99999900);
    EXPECT_EQ(app.bestTime[19], 5019);
}

// A mouse sensitivity or a volume that is no number or lies past either end of its slider
// plays at its default, which is what is saved in its place.
TEST_F(GameAppTest, DamagedFractionsReadAsTheirDefaultsAndAreNotSavedAgain)
{
    const char* const key = "SOFTWARE\\Quorvane\\Tumblewick";
    // Covers the ways a fraction can be bad: not a number, infinite, above the slider's end and
    // below it. A NaN needs a check of its own kind, since it compares false with both ends of a
    // range.
    for (const float damaged : {std::nanf(""), -std::numeric_limits<float>::infinity(), 7.5f, -0.25f}) {
        // Drops what the previous pass saved, so that each damaged value meets a store holding
        // nothing but the three planted values.
        settings->keys[1].clear();
        for (const char* name : {"MouseSensitivity", "Sound Volume", "Music Volume"})
            Put(name, ValueType::Binary, &damaged, 4);
        // The volumes live in the sound and music systems, so the game is started here and not
        // merely built.
        GameApp& app = Start();
        EXPECT_EQ(app.mouseSensitivity, 0.5f) << damaged;
        EXPECT_EQ(app.soundSystem->masterVolume, SoundSystem::DefaultVolume) << damaged;
        EXPECT_EQ(app.musicSystem->musicVolume, MusicSystem::DefaultVolume) << damaged;
        {
            // The menu holds a pointer to app, so its block ends before the game is destroyed
            // below. Its sliders must show the repaired values too, not the stored ones.
            OptionsMenu options(&app, "MAIN");
            options.Layout();
            EXPECT_EQ(options.soundSlider.value, SoundSystem::DefaultVolume);
            EXPECT_EQ(options.musicSlider.value, MusicSystem::DefaultVolume);
            EXPECT_EQ(options.mouseSlider.value, 0.5f);
        }
        app.SaveSettings();
        // The stored values are checked after both the save and the game's end, so a damaged
        // number written back by either would be caught.
        game.reset();
        const std::pair<const char*, float> saved[] = {
            {"MouseSensitivity", 0.5f}, {"Sound Volume", SoundSystem::DefaultVolume}, {"Music Volume", MusicSystem::DefaultVolume}};
        for (const auto& [name, value] : saved) {
            const auto* stored = settings->Find(platform::SettingsScope::User, key, name);
            ASSERT_NE(stored, nullptr);
            ASSERT_EQ(stored->bytes.size(), 4u);
            float read = 0.0f;
            // The store holds plain bytes, so the float is copied out; reading it through a cast
            // pointer would break the aliasing rules.
            std::memcpy(&read, stored->bytes.data(), 4);
            EXPECT_EQ(read, value) << name << " after " << damaged;
        }
    }
}

// Settings that cannot be written are read all the same; the writes fail silently, and what is
// stored stays as it was.
TEST_F(GameAppTest, SettingsThatCannotBeWrittenAreReadAndLeftAlone)
{
    const uint8_t one = 1;
    const float quarter = 0.25f;
    Put("DizzyRace", ValueType::Binary, &one, 1);
    Put("MouseSensitivity", ValueType::Binary, &quarter, 4);
    Put("Sound Volume", ValueType::Binary, &quarter, 4);
    Put("KeyUp", ValueType::WholeNumber, "\x11\0\0\0", 4);  // W
    // A copy, taken after the planting and before the game runs, to compare the store with at the
    // end.
    const auto before = settings->keys[1];
    // Has to follow the Put calls, which write to this same scope.
    settings->SetWritable(platform::SettingsScope::User, false);

    GameApp& app = Start();
    EXPECT_TRUE(app.raceUnlocked[0]);
    EXPECT_EQ(app.mouseSensitivity, 0.25f);
    EXPECT_EQ(app.soundSystem->masterVolume, 0.25f);
    EXPECT_EQ(app.inputSystem->keyboard->KeyUp, 0x11);
    // The search leaves out the first letter so that it finds both "Settings" and "settings".
    for (const auto& box : system->MessageBoxes())
        EXPECT_EQ((box.first + box.second).find("ettings"), std::string::npos) << "nothing is said: " << box.first;

    // These two changes give the save something new to write: one would add a value, the other
    // would replace a planted one.
    app.raceUnlocked[1] = true;
    app.mouseSensitivity = 0.75f;
    app.SaveSettings();
    game.reset();
    // Equal sizes rule out an added or lost key; the loop below then compares the values one by
    // one.
    ASSERT_EQ(settings->keys[1].size(), before.size());
    for (const auto& [path, values] : before)
        for (const auto& value : values.Values()) {
            const auto* now = settings->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", value.name);
            ASSERT_NE(now, nullptr) << value.name;
            EXPECT_EQ(now->bytes, value.bytes) << value.name;
        }
    // The unlock made during the run must not have left a new value behind.
    EXPECT_EQ(settings->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", "TowerRace"), nullptr);
}

// The folder is empty, so neither the player's file nor an older one is found and the built-in
// table is used, highest score first.
TEST_F(GameAppTest, DefaultHighScoresWithoutAFile)
{
    GameApp& app = Build();
    const struct {
        const char* name;
        int32_t score;
    } expected[] = {{"R. MOSSEL", 70045}, {"SQUEAKS", 45322}, {"NIBBLURABBI", 26424}, {"PEEPUMS", 16877}, {"MR. DOBBINS", 18}};
    ASSERT_EQ(app.highScores->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(app.highScores->Name(i), expected[i].name);
        EXPECT_EQ(app.highScores->Score(i), expected[i].score);
    }
    // The trace still names the constructor because Build does not call Initialize, which sets
    // another text.
    EXPECT_STREQ(app.trace, "Startup(Constructor OK)");
}

// The easiest level halves the points, the middle one keeps them and the hardest doubles them: 250
// becomes 125, 250 or 500. A number outside the three levels yields 0.
TEST_F(GameAppTest, ScaleScoreFollowsTheDifficulty)
{
    GameApp& app = Build();
    const struct {
        int difficulty;
        float points;
        float scaled;
    } cases[] = {{GameApp::Pipsqueak, 250, 125}, {GameApp::Normal, 250, 250}, {GameApp::Frenzied, 250, 500}, {3, 250, 0}};
    for (const auto& c : cases) {
        app.difficulty = c.difficulty;
        EXPECT_EQ(app.ScaleScore(c.points), c.scaled) << c.difficulty;
    }
}

// The four slots are filled even when no joystick is present: keyboard and mouse come first, and
// the rest are placeholder objects, so code can read a name and type without a null check.
TEST_F(GameAppTest, ControllersWithoutJoysticks)
{
    GameApp& app = Start();
    EXPECT_STREQ(app.controllers[0]->name, "Keyboard");
    EXPECT_EQ(app.controllers[0]->type, Controller::KeyboardType);
    EXPECT_STREQ(app.controllers[1]->name, "Mouse/Trackball");
    EXPECT_EQ(app.controllers[1]->type, Controller::MouseType);
    for (int i = 2; i < 4; ++i) {
        EXPECT_STREQ(app.controllers[i]->name, "Not Connected");
        EXPECT_EQ(app.controllers[i]->type, Controller::None);
    }
    EXPECT_STREQ(app.trace, "Initialize(26)");
    EXPECT_NE(app.loadingScreen, nullptr);
    EXPECT_EQ(app.logicalWidth, 800);
}

// A press is used up by the first question that sees it, and the key must be seen up in an update
// turn before it can count again.
TEST_F(GameAppTest, AHeldActionKeyCountsOnce)
{
    GameApp& app = Start();
    Input().SetKey(kAction1, true);
    app.Update();
    EXPECT_TRUE(app.AnyControllerPressed(2));
    // Asked again in the same turn, the answer is already no, because the call before it took the
    // press.
    EXPECT_FALSE(app.AnyControllerPressed(2));
    app.Update();  // still held
    EXPECT_FALSE(app.AnyControllerPressed(2));
    Input().SetKey(kAction1, false);
    EXPECT_FALSE(app.AnyControllerPressed(2));  // released, but no update turn yet
    // This turn records the key as up; without it the next press would look like the same one
    // still held.
    app.Update();
    Input().SetKey(kAction1, true);
    app.Update();
    EXPECT_TRUE(app.AnyControllerPressed(2));
}

// Menus ask from controller 2 on, which leaves the mouse out, though an action key of the keyboard
// still counts there.
TEST_F(GameAppTest, OtherKeysAndTheMouseDoNotCountInMenus)
{
    GameApp& app = Start();
    app.buttonHeld[0] = true;
    app.buttonHeld[1] = true;
    app.Update();
    EXPECT_FALSE(app.AnyControllerPressed(2));
    EXPECT_FALSE(app.AnyControllerPressedExceptMouse());
    // From controller 1 on, the mouse counts.
    EXPECT_TRUE(app.AnyControllerPressed(1));

    Input().SetKey(30, true);  // a letter, not an action key
    app.Update();
    EXPECT_FALSE(app.AnyControllerPressed(2));
    // The loading screen's test takes any key of the keyboard.
    EXPECT_TRUE(app.AnyControllerPressedExceptMouse());
}

// Alt is used for window shortcuts such as Alt+Enter, so pressing it alone must not skip a screen
// or confirm a menu.
TEST_F(GameAppTest, AnAltKeyIsNoKeyPressUnlessBoundToAControl)
{
    GameApp& app = Start();
    for (int alt : {Keyboard::LeftAlt, Keyboard::RightAlt}) {
        SCOPED_TRACE(alt);
        Input().SetKey(alt, true);
        app.Update();
        EXPECT_FALSE(app.AnyControllerPressedExceptMouse());
        EXPECT_FALSE(app.AnyControllerPressed(0));
        // Released and updated, so the next key starts with nothing held.
        Input().SetKey(alt, false);
        app.Update();
    }
    // Bound to a control, it is the player's key like any other.
    app.inputSystem->keyboard->KeyAction2 = Keyboard::LeftAlt;
    // The same key was pressed and ignored in the loop above, so only the new binding can make it
    // count now.
    Input().SetKey(Keyboard::LeftAlt, true);
    app.Update();
    EXPECT_TRUE(app.AnyControllerPressedExceptMouse());
    // The key stays down through this second turn, which makes it a held key and no longer a new
    // press.
    app.Update();
    EXPECT_FALSE(app.AnyControllerPressed(0)) << "and held, it counts once";
}

TEST_F(GameAppTest, ADataFolderThatCannotBeMadeIsNotReported)
{
    // A file in the way of the folder.
    std::filesystem::create_directories(playerData.parent_path());
    { std::FILE* f = std::fopen(playerData.c_str(), "wb"); std::fclose(f); }
    GameApp& app = Start();
    EXPECT_FALSE(platform::FolderExists("DATA"));
    EXPECT_NE(app.graphics, nullptr) << "the game starts all the same";
    for (const auto& box : system->MessageBoxes()) {
        const std::string said = box.first + " " + box.second;
        // No message box may name the folder, and the check below rules out one about something
        // not being saved.
        EXPECT_EQ(said.find("DATA"), std::string::npos) << said;
        EXPECT_EQ(said.find("aved"), std::string::npos) << said;
    }
}
