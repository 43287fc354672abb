// The game under a window manager (openbox) on a virtual X server: Alt+Enter pressed as a hand
// does it (Alt down, Enter tapped, Alt up, each a call of its own) switches between the window
// and full screen and does nothing else, on the loading prompt, in a menu, in a chooser and in a
// race; an ordinary Enter after it still chooses. Skipped where a program it needs is missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/e2e/Screenshot.h"
#include "tests/e2e/xvfb/RealWindow.h"

namespace {

using e2e::ChooserBand;
using e2e::HighlightRow;
using e2e::HighlightShown;
using e2e::MenuPanelAtBottomRight;
using e2e::PromptShown;

constexpr int kScreenWidth = 1024;  // the virtual server's
constexpr int kWindowWidth = 640;

// A picture of that width, drawn (a window just made larger or smaller may show black at first).
auto DrawnAtWidth(int width)
{
    return [width](const content::Image& s) {
        if (s.width != width)
            return false;
        const e2e::Rgb c = e2e::Texel(s, s.width / 2, 4);
        return c.r + c.g + c.b > 30;
    };
}

// Alt+Enter to full screen and again back to the window, each seen on screen. The screen after
// the second comes after everything the first could have set off.
::testing::AssertionResult SwitchThereAndBack(e2e::RealWindowGame& game)
{
    game.AltEnter();
    if (!game.Shows(DrawnAtWidth(kScreenWidth)) || !game.WaitForTheKeyboard())
        return ::testing::AssertionFailure() << "no full screen";
    game.AltEnter();
    if (!game.Shows(DrawnAtWidth(kWindowWidth)))
        return ::testing::AssertionFailure() << "no window again";
    if (!game.WaitForTheKeyboard())
        return ::testing::AssertionFailure() << "the window did not get the keyboard back";
    return ::testing::AssertionSuccess();
}

// The highlight on the row it was on.
auto HighlightAt(int row)
{
    return [row](const content::Image& s) {
        const int now = HighlightRow(s);
        return now >= 0 && std::abs(now - row) <= 4;
    };
}

}  // namespace

TEST(WindowManager, AltEnterOnlySwitchesBetweenTheWindowAndFullScreen)
{
    std::unique_ptr<e2e::RealWindowGame> opened;
    e2e::OpenRealWindow(opened, "xvfb-window-manager", true);
    if (!opened)
        return;
    e2e::RealWindowGame& game = *opened;
    game.StartGame();
    ASSERT_TRUE(game.Shows(PromptShown, 120)) << "loading never ended";
    ASSERT_EQ(game.last.width, kWindowWidth);
    ASSERT_TRUE(game.WaitForTheKeyboard());

    // The loading prompt stays.
    ASSERT_TRUE(SwitchThereAndBack(game));
    ASSERT_TRUE(game.Shows(PromptShown)) << "the prompt went on";
    game.Tap("Return");
    ASSERT_TRUE(game.Shows([](const content::Image& s) { return MenuPanelAtBottomRight(s) && HighlightShown(s); }))
        << "an Enter after it did not go on";

    // The main menu keeps its highlighted LET'S PLAY!, which an Enter then chooses.
    const int letsPlay = HighlightRow(game.last);
    ASSERT_TRUE(SwitchThereAndBack(game));
    ASSERT_TRUE(game.Shows(HighlightAt(letsPlay))) << "the main menu chose or moved";
    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Return")) << "an Enter after it did not choose";
    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Down"));
    ASSERT_TRUE(game.TapAndSeeTheHighlightMove("Down"));  // PRACTICE
    game.Tap("Return");
    ASSERT_TRUE(game.Shows([](const content::Image& s) { return ChooserBand(s) && HighlightShown(s); }))
        << "no practice chooser";

    // The chooser keeps its WARM-UP RACE, which an Enter then starts.
    const int warmUp = HighlightRow(game.last);
    ASSERT_TRUE(SwitchThereAndBack(game));
    ASSERT_TRUE(game.Shows([&](const content::Image& s) { return ChooserBand(s) && HighlightAt(warmUp)(s); }))
        << "the chooser chose or moved";
    game.Tap("Return");
    ASSERT_TRUE(game.Shows([](const content::Image& s) { return !ChooserBand(s) && !MenuPanelAtBottomRight(s); }, 60))
        << "an Enter after it did not start the race";

    // The race runs on, unpaused (the window shows it moving); an Enter then pauses it.
    ASSERT_TRUE(SwitchThereAndBack(game));
    content::Image before = game.last;
    ASSERT_TRUE(game.Shows([&](const content::Image& s) {
        const bool moving = s.width == before.width && s.rgba != before.rgba;
        before = s;
        return moving && !MenuPanelAtBottomRight(s);
    })) << "the race paused";
    game.Tap("Return");
    EXPECT_TRUE(game.Shows([](const content::Image& s) { return MenuPanelAtBottomRight(s) && HighlightShown(s); }))
        << "an Enter after it did not pause the race";
    EXPECT_TRUE(game.GameRunning());
}
