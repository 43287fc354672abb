// Headless sessions of the game through its loading screen: every queued file loads,
// and the prompt at the end answers to the keyboard and joystick controllers.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/E2eSession.h"

namespace {

using e2e::LogLines;
using e2e::Session;

// The sample data set loads in some 2.6 s on the virtual clock; answers come well after.
constexpr int kLoaded = 4000;

// Lines of the debug channel that tell of a file that did not load.
std::vector<std::string> LoadFailures(const std::vector<std::string>& lines)
{
    const char* const failures[] = {"Cannot read", "Damaged", "Bad Cache Version", "Could not write",
                                    "Initialization Error", "refused"};
    std::vector<std::string> found;
    for (const std::string& line : lines)
        for (const char* failure : failures)
            if (line.find(failure) != std::string::npos)
                found.push_back(line);
    return found;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(LoadingSession, EveryQueuedFileLoadsWithoutAMessageBox)
{
    std::vector<std::string> debugLines;
    const Session session =
        e2e::RunWithDebugChannel("load-all", std::to_string(kLoaded) + " quit\n", {}, debugLines);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    EXPECT_TRUE(LogLines(session.log, "message box").empty()) << session.log;
    EXPECT_TRUE(LoadFailures(debugLines).empty()) << Join(debugLines);
    ASSERT_GE(debugLines.size(), 2u);
    EXPECT_EQ(debugLines[1], "*** BEGIN SESSION ***");
    EXPECT_EQ(debugLines.back(), "*** END SESSION NORMALLY ***");
}

// The same session without one sample file, or with a damaged one: the checks above see
// a load that failed.
TEST(LoadingSession, AMissingOrDamagedFileIsReported)
{
    struct Case {
        const char* name;
        std::vector<e2e::fs::path> leaveOut;
        std::map<e2e::fs::path, std::string> replace;
        const char* messageBox;  // expected in every message box of the session log, or null
        const char* debugLine;   // expected on the debug channel, or null
    };
    const Case cases[] = {
        {"load-no-texture", {"textures/goal.png"}, {}, "TEXTURE LOAD FAILED!", nullptr},
        {"load-damaged-mesh", {}, {{"meshes/Bell.mesh", "\x05"}}, nullptr, "Damaged mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::SessionOptions options;
        options.leaveOut = c.leaveOut;
        options.replace = c.replace;
        std::vector<std::string> debugLines;
        const Session session = e2e::RunWithDebugChannel(c.name, std::to_string(kLoaded) + " quit\n", options, debugLines);
        EXPECT_EQ(session.exitCode, 0) << session.err;
        const std::vector<std::string> boxes = LogLines(session.log, "message box");
        if (c.messageBox) {
            // One box per queued load of the file, and loading goes on after each.
            ASSERT_FALSE(boxes.empty()) << session.log;
            for (const std::string& box : boxes)
                EXPECT_NE(box.find(c.messageBox), std::string::npos) << box;
        } else {
            EXPECT_TRUE(boxes.empty()) << session.log;
        }
        if (c.debugLine) {
            EXPECT_NE(Join(LoadFailures(debugLines)).find(c.debugLine), std::string::npos) << Join(debugLines);
        }
    }
}

// Whether the loading screen is still up is read from its maker-logo link: a click there
// opens the maker's site while the screen is listed, and does nothing on the backdrop.
TEST(LoadingSession, PromptAnswersToControllersOtherThanTheMouse)
{
    // Virtual-screen positions, whatever the window's size.
    const std::string makerClick = "click 736 536";
    struct Case {
        const char* name;
        std::string steps;
        bool confirmed;
    };
    const std::string loaded = std::to_string(kLoaded);
    const Case cases[] = {
        {"key", loaded + " keydown RETURN\n+100 keyup RETURN\n", true},
        {"key-tap", loaded + " key RETURN\n", true},
        {"key-while-loading", "500 keydown RETURN\n+100 keyup RETURN\n", false},
        {"joystick", loaded + " joybutton 1 0 down\n+100 joybutton 1 0 up\n", true},
        {"joystick-while-loading", "500 joybutton 1 0 down\n+100 joybutton 1 0 up\n", false},
        {"click-on-prompt", loaded + " click 400 575\n", true},
        {"click-elsewhere", loaded + " click 150 300\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::SessionOptions options;
        options.environment.push_back("TUMBLEWICK_JOYSTICKS=Pad");
        const Session session = e2e::RunScripted(std::string("prompt-") + c.name,
                                                 c.steps + std::to_string(kLoaded + 600) + " " + makerClick +
                                                     "\n+200 quit\n",
                                                 options);
        ASSERT_EQ(session.exitCode, 0) << session.err;
        int width = 0, height = 0;
        e2e::WindowSize(session.log, width, height);
        ASSERT_EQ(width, 640) << session.log;
        ASSERT_EQ(height, 480) << session.log;
        const bool linkOpened = !LogLines(session.log, " open ").empty();
        EXPECT_EQ(linkOpened, !c.confirmed) << session.log;
    }
}

}  // namespace
