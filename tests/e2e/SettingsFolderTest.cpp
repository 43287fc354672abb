// The game on settings it cannot use as they are: floats that are no number, and a
// settings folder it may not write. It starts, plays a race and quits, uses what it can read,
// and never stores what it could not use.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"

namespace {

using e2e::LogLines;
using e2e::Press;
using e2e::Session;

constexpr const char* kSettings = "Quorvane/Tumblewick/settings.txt";

std::string Setting(const std::string& type, const std::string& hex, const std::string& name)
{
    return type + " " + hex + " " + name + "\n";
}

// From the main menu into OPTIONS, a look at its sliders, and BACK (up from the first item).
const std::string kOptionsAndBack =
    Press("DOWN", 2, 1500) + Press("RETURN") + "+800 screenshot options.png\n" + Press("UP") + Press("RETURN");
// LET'S PLAY!, PRACTICE and its first race, the Warm-Up, played a few seconds, then the window
// is closed.
const std::string kPracticeAndClose =
    Press("RETURN", 1, 1000) + Press("DOWN", 2) + Press("RETURN") + Press("RETURN", 1, 800) + "+6000 ball\n+500 close\n";

}  // namespace

// Volumes and a mouse sensitivity that are no number: the options menu shows the defaults as
// a fresh start does, and the defaults are what is saved in their place.
TEST(SettingsFolder, FloatsThatAreNoNumberPlayAtTheirDefaults)
{
    e2e::SessionOptions options;
    options.video = "offscreen";
    const std::string script = e2e::kPastLoading + kOptionsAndBack + kPracticeAndClose;
    const Session fresh = e2e::RunScripted("settings-fresh", script, options);
    ASSERT_EQ(fresh.exitCode, 0) << fresh.log << fresh.err;

    options.settings[kSettings] = Setting("binary", "0000c07f", "Sound Volume") + Setting("binary", "0000c0ff", "Music Volume") +
                                  Setting("binary", "0000807f", "MouseSensitivity");
    const Session damaged = e2e::RunScripted("settings-not-a-number", script, options);
    ASSERT_EQ(damaged.exitCode, 0) << damaged.log << damaged.err;
    EXPECT_EQ(LogLines(damaged.log, " ball 1 at ").size(), 1u) << "the race was played:\n" << damaged.log;
    EXPECT_TRUE(e2e::ReadFile(damaged.dir / "options.png") == e2e::ReadFile(fresh.dir / "options.png"))
        << "the sliders stand where a fresh start puts them";
    const std::string& saved = damaged.settings.at(kSettings);
    for (const std::string& line : {Setting("binary", "0000803f", "Sound Volume"), Setting("binary", "cdcc4c3f", "Music Volume"),
                                   Setting("binary", "0000003f", "MouseSensitivity")})
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
}

// A settings folder that cannot be written: the stored unlocks, screen size, volume and key
// are used, nothing is said, and the file stays as it was.
TEST(SettingsFolder, AFolderThatCannotBeWrittenIsReadAndLeftAlone)
{
    e2e::SessionOptions options;
    options.video = "offscreen";
    options.readOnlySettings = true;
    const std::string stored = Setting("binary", "00", "Fullscreen") + Setting("dword", "20030000", "Screen Width") +
                               Setting("dword", "58020000", "Screen Height") + Setting("binary", "0000803e", "Sound Volume") +
                               Setting("binary", "01", "DizzyRace") + Setting("dword", "11000000", "KeyUp");
    options.settings[kSettings] = stored;
    const Session session = e2e::RunScripted("settings-read-only", e2e::kPastLoading + kPracticeAndClose, options);
    ASSERT_EQ(session.exitCode, 0) << session.log << session.err;
    EXPECT_EQ(LogLines(session.log, " ball 1 at ").size(), 1u) << "the race was played:\n" << session.log;
    int width = 0, height = 0;
    e2e::WindowSize(session.log, width, height);
    EXPECT_EQ(width, 800) << session.log;
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(LogLines(session.log, "message box").empty()) << "the writes fail silently:\n" << session.log;
    ASSERT_EQ(session.settings.size(), 1u) << "nothing beside the settings file";
    EXPECT_EQ(session.settings.at(kSettings), stored);
}
