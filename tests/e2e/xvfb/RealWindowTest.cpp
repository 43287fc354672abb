// The game in a real SDL window on a virtual X server, driven by key presses sent to the
// server and looked at through dumps of its window (tests/e2e/xvfb/RealWindow.h): main menu, a
// practice race, its pause menu, and back to the practice chooser. Each press waits for what it
// changes on screen before the next. Skipped where Xvfb, xdotool, xwd or xprop are not installed.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/Screenshot.h"
#include "tests/e2e/xvfb/RealWindow.h"
#include "tests/support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using e2e::ChooserBand;
using e2e::HighlightShown;
using e2e::MenuPanelAtBottomRight;
using e2e::PromptShown;
using e2e::WaitFor;

}  // namespace

TEST(RealWindow, MainMenuToAPracticeRaceAndBackByKeyPresses)
{
    std::unique_ptr<e2e::RealWindowGame> opened;
    e2e::OpenRealWindow(opened, "xvfb-practice", false);
    if (!opened)
        return;
    e2e::RealWindowGame& game = *opened;
    game.StartGame();
    // The loading screen is white around its pictures, and fills the window.
    ASSERT_TRUE(game.Shows([](const content::Image& s) { return s.width > 0 && e2e::Texel(s, 5, s.height / 2).r > 240; }, 60))
        << "no loading screen";
    const int width = game.last.width, height = game.last.height;
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The window carries the game's icon, for a taskbar to show.
    const std::string icon = game.WindowProperty("_NET_WM_ICON");
    EXPECT_NE(icon.find("Icon (128 x 128)"), std::string::npos) << icon.substr(0, 200);
    // Loaded, the prompt shows in blue below the logo; a press opens the main menu.
    ASSERT_TRUE(game.Shows(PromptShown, 120)) << "loading never ended";
    // The window may take a moment to get the keyboard: the press is repeated until it is seen.
    bool menu = false;
    for (int attempt = 0; attempt < 10 && !menu; ++attempt) {
        game.Tap("Return");
        menu = game.Shows(MenuPanelAtBottomRight, 2);
    }
    ASSERT_TRUE(menu) << "no main menu";
    ASSERT_TRUE(game.Shows(HighlightShown));
    // What is drawn fills the window: the backdrop reaches every corner, no black border.
    const content::Image& shown = game.last;
    for (auto [x, y] : {std::pair{2, 2}, std::pair{width - 3, 2}, std::pair{2, height - 3}}) {
        const e2e::Rgb c = e2e::Texel(shown, x, y);
        EXPECT_GT(c.r + c.g + c.b, 60) << x << ", " << y;
    }

    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Return")) << "LET'S PLAY! opened nothing";
    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Down"));
    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Down"));           // PRACTICE
    game.Tap("Return");
    ASSERT_TRUE(game.Shows(ChooserBand, 20)) << "no practice chooser";
    ASSERT_TRUE(game.Shows(HighlightShown));
    game.Tap("Return");                                            // WARM-UP RACE
    ASSERT_TRUE(game.Shows([](const content::Image& s) { return !ChooserBand(s) && !MenuPanelAtBottomRight(s); }, 60))
        << "no race";
    game.Tap("Escape");
    ASSERT_TRUE(game.Shows([](const content::Image& s) { return MenuPanelAtBottomRight(s) && HighlightShown(s); }, 20))
        << "no pause menu";
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Down")) << step;  // QUIT THIS RACE
    game.Tap("Return");
    ASSERT_TRUE(game.Shows(ChooserBand, 30)) << "not back at the practice chooser";
    ASSERT_TRUE(game.Shows(HighlightShown));

    // Back through the menus to the desktop.
    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Up"));             // PREVIOUS MENU
    game.Tap("Return");
    ASSERT_TRUE(game.Shows([](const content::Image& s) { return !ChooserBand(s) && HighlightShown(s); }, 20));
    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Up"));             // PREVIOUS
    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Return"));         // the main menu
    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Up"));             // EXIT TO DESKTOP
    game.Tap("Return");
    // The question takes the keyboard once it is open: its answer is given until it is seen.
    int status = 0;
    bool ended = false;
    for (int attempt = 0; attempt < 10 && !ended; ++attempt) {
        game.Tap("y");
        ended = game.WaitForExit(3, status);
    }
    ASSERT_TRUE(ended) << "the game did not quit";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e2e::ReadFile(game.dir / "stdout.txt.err");
}

// The display goes away while the game runs (its server ends): the game ends at once, with a
// message, instead of waiting on the lost display for ever.
TEST(DisplayLost, TheGameEndsWhenItsDisplayGoesAway)
{
    std::optional<tw_test::VirtualDisplay> display;
    display.emplace();
    if (display->name.empty())
        GTEST_SKIP() << "Xvfb is needed";
    e2e::SessionOptions options;
    options.video = "sdl";
    options.clock = "real";
    options.stopAfterSeconds = 150;
    options.environment = {"DISPLAY=" + display->name, "SDL_VIDEODRIVER=x11"};
    // No log of an earlier run may be taken for this one's.
    fs::remove_all(e2e::SessionFolder("display-lost"));
    std::atomic<bool> ended = false;
    e2e::Session session;
    std::thread game([&] {
        session = e2e::RunScripted("display-lost", "600000 quit\n", options);
        ended = true;
    });
    const fs::path log = e2e::SessionFolder("display-lost") / "session.log";
    const bool windowMade = WaitFor([&] { return e2e::ReadFile(log).find(" window \"") != std::string::npos; }, 120);
    display.reset();
    EXPECT_TRUE(windowMade) << e2e::ReadFile(log);
    EXPECT_TRUE(WaitFor([&] { return ended.load(); }, 60)) << "the game went on without its display";
    game.join();
    EXPECT_EQ(session.exitCode, 1) << session.err;
    EXPECT_NE(session.err.find("the connection to the display was lost"), std::string::npos) << session.err;
}
