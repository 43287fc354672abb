// The options menu in the game: the resolution cycle over the offered modes and the display
// settings applied once on BACK, the sliders and a remapped key kept after the program ends.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"

namespace {

// Key presses of a scripted session, each held one tenth of a second.
std::string Keys(const std::vector<const char*>& keys)
{
    std::string script;
    for (const char* key : keys)
        script += std::string("+200 keydown ") + key + "\n+100 keyup " + key + "\n";
    return script;
}

// A four-byte float setting from the settings file's text ("binary 0000803f Name"); NaN when absent.
float SettingFloat(const std::string& settings, const std::string& name)
{
    const size_t at = settings.find(" " + name + "\n");
    if (at == std::string::npos || at < 8)
        return std::nanf("");
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(std::stoi(settings.substr(at - 8 + 2 * i, 2), nullptr, 16));
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// From the main menu (its first item highlighted) into the options menu.
const std::vector<const char*> kToOptions = {"DOWN", "DOWN", "RETURN"};

} // namespace

TEST(OptionsSession, DisplaySettingsApplyOnBackAndOnlyWhenChanged)
{
    // The recording device offers all four modes. Full screen draws at the desktop's size, so
    // the window size is chosen in a window: FS, then REZ twice goes 640 x 480, 800 x 600,
    // 1024 x 768.
    std::string script = e2e::kPastLoading + "+1500 move 0 0\n";
    script += Keys(kToOptions) + Keys({"DOWN", "RETURN", "UP", "RETURN", "RETURN", "UP", "RETURN"});   // FS, REZ, REZ, BACK
    script += "+300 move 1 1\n";   // marks in the log
    script += Keys(kToOptions) + Keys({"DOWN", "RETURN", "RETURN", "UP", "UP", "RETURN"});   // FS twice, BACK
    script += "+300 move 2 2\n";
    script += Keys(kToOptions) + Keys({"DOWN", "RETURN", "UP", "UP", "RETURN"});             // FS, BACK
    script += "+500 close\n";
    const e2e::Session session = e2e::RunScripted("options-display", script);
    ASSERT_EQ(session.exitCode, 0) << session.log << session.err;
    const std::vector<std::string> windows = e2e::LogLines(session.log, " window ");
    ASSERT_GE(windows.size(), 3u) << session.log;
    EXPECT_NE(windows[1].find("windowed 1024x768"), std::string::npos) << windows[1];
    EXPECT_NE(windows[2].find("fullscreen"), std::string::npos) << "FS twice left no mark: " << windows[2];
    // The full-screen toggle there and back came between the two screenshots without a change.
    const auto tickOf = [](const std::string& line) { return std::stol(line); };
    const auto first = e2e::LogLines(session.log, "move 1 1"), second = e2e::LogLines(session.log, "move 2 2");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    const std::string marks[2] = {first[0], second[0]};
    for (const std::string& window : windows)
        EXPECT_FALSE(tickOf(window) > tickOf(marks[0]) && tickOf(window) < tickOf(marks[1])) << window;
    EXPECT_NE(session.settings.begin()->second.find("binary 01 Fullscreen"), std::string::npos)
        << session.settings.begin()->second;
}

TEST(OptionsSession, SlidersAndARemappedKeyAreKeptAfterARestart)
{
    std::string script = e2e::kPastLoading + "+1500 move 0 0\n";
    script += Keys(kToOptions) + Keys({"DOWN", "DOWN", "DOWN", "DOWN"});   // SOUND VOLUME
    script += "+200 keydown LEFT\n+1500 keyup LEFT\n";                     // held: all the way to OFF
    script += Keys({"DOWN", "LEFT", "LEFT", "DOWN", "RETURN"});            // MUSIC VOLUME two steps down; REMAP
    // Key Up becomes the W key; held a moment longer it is the new Up key, which moves the
    // highlight from the first item up to the last, BACK.
    script += Keys({"RETURN", "W", "RETURN"});
    script += Keys({"DOWN", "DOWN", "DOWN", "RETURN"});                    // the options menu's BACK
    script += "+500 close\n";
    e2e::SessionOptions options;
    options.restart = true;
    e2e::RunScripted("options-kept", "100 close\n");   // a fresh folder
    const e2e::Session first = e2e::RunScripted("options-kept", script, options);
    ASSERT_EQ(first.exitCode, 0) << first.log << first.err;
    const std::string& settings = first.settings.begin()->second;
    EXPECT_NE(settings.find("binary 00000000 Sound Volume"), std::string::npos) << settings;
    EXPECT_NEAR(SettingFloat(settings, "Music Volume"), 0.8f - 0.2f, 1e-6f) << settings;
    EXPECT_NE(settings.find("dword 11000000 KeyUp"), std::string::npos) << settings;
    EXPECT_NE(settings.find("dword 39000000 KeyAction2"), std::string::npos) << "the others as they were";

    // Started again, the game reads them back: W moves the main menu's highlight up, from the
    // first item round to EXIT, whose quit dialog Y answers.
    const e2e::Session second = e2e::RunScripted(
        "options-kept", e2e::kPastLoading + "+1500 move 0 0\n" + Keys({"W", "RETURN", "Y"}) + "+1000 move 3 3\n", options);
    EXPECT_EQ(second.exitCode, 0) << second.log << second.err;
    EXPECT_TRUE(e2e::LogLines(second.log, "move 3 3").empty()) << "the game quit before:\n" << second.log;
    EXPECT_EQ(second.settings, first.settings) << "kept as they were";
}
