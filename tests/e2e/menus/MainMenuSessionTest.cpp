// The game on SDL's offscreen driver: the main menu after the loading prompt, its highlight
// moved by keys, a joystick and the mouse, and the quit dialog.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"

namespace {

// Both tests read the screenshots of one scripted session, which is run once before the first of
// them. They must not change the session, and a step added to the script must leave the menu as
// the steps after it expect.
class MainMenuSession : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        e2e::SessionOptions options;
        options.video = "offscreen";
        // The joyaxis steps below need a joystick to act on.
        options.environment.push_back("TUMBLEWICK_JOYSTICKS=Pad One");
        // Each step works from the state the last one left. The stick is pushed and let go, to
        // move the highlight by one item; the pointer then leaves it on EXIT TO DESKTOP, which is
        // why each later RETURN opens the quit dialog. N, Escape and Y answer it in turn. The
        // script has no quit step of its own, so the session's end has to come from Y.
        session = new e2e::Session(e2e::RunScripted(e2e::SharedSessionName("menus-main"),
                                                    e2e::kPastLoading +
                                                    "+1500 screenshot menu.png\n"
                                                    "+100 keydown DOWN\n"
                                                    "+100 keyup DOWN\n"
                                                    "+300 screenshot keys.png\n"
                                                    "+100 joyaxis 1 0 1000\n"
                                                    "+100 joyaxis 1 0 0\n"
                                                    "+300 screenshot stick.png\n"
                                                    "+100 move 700 560\n"
                                                    "+300 screenshot mouse.png\n"
                                                    "+100 keydown ESCAPE\n"
                                                    "+100 keyup ESCAPE\n"
                                                    "+300 screenshot escape.png\n"
                                                    "+100 keydown RETURN\n"
                                                    "+100 keyup RETURN\n"
                                                    "+300 screenshot quit.png\n"
                                                    "+100 keydown N\n"
                                                    "+100 keyup N\n"
                                                    "+300 screenshot kept.png\n"
                                                    "+100 keydown RETURN\n"
                                                    "+100 keyup RETURN\n"
                                                    "+300 keydown ESCAPE\n"
                                                    "+100 keyup ESCAPE\n"
                                                    "+300 screenshot kept-again.png\n"
                                                    "+100 keydown RETURN\n"
                                                    "+100 keyup RETURN\n"
                                                    "+300 keydown Y\n"
                                                    "+100 keyup Y\n"
                                                    "+2000 screenshot never.png\n",
                                                    options));
    }

    static void TearDownTestSuite()
    {
        // The session belongs to the suite, not to a single test, so it is freed here after the
        // last one.
        delete session;
        session = nullptr;
    }

    // Stops a test before it dereferences a session that was not created.
    void SetUp() override { ASSERT_NE(session, nullptr); }

    e2e::Screen Shot(const char* file) const { return e2e::LoadShot(*session, file); }

    static e2e::Session* session;
};

e2e::Session* MainMenuSession::session = nullptr;

}  // namespace

TEST_F(MainMenuSession, TheHighlightFollowsKeysStickAndMouse)
{
    const float first = e2e::HighlightMiddle(Shot("menu.png"));
    const float second = e2e::HighlightMiddle(Shot("keys.png"));
    const float third = e2e::HighlightMiddle(Shot("stick.png"));
    const float hovered = e2e::HighlightMiddle(Shot("mouse.png"));
    // HighlightMiddle gives -1 for no highlight, and a first shot without one would let the
    // comparison with the second pass; hence an assertion before it.
    ASSERT_GT(first, 0.0f) << "no highlight on the main menu";
    EXPECT_GT(second, first + 10.0f) << "the down key moves it down";
    EXPECT_GT(third, second + 10.0f) << "so does the stick";
    // 560 is the height the script moved the pointer to. The highlight's middle may be 15 units
    // off, since the pointer need not be at the item's centre.
    EXPECT_NEAR(hovered, 560.0f, 15.0f) << "the pointer puts it on EXIT TO DESKTOP";
}

// The dialog is opened three times: N closes it, then Escape, and Y ends the game.
TEST_F(MainMenuSession, ExitAsksNAndEscapeKeepTheGameYQuits)
{
    EXPECT_FALSE(e2e::DialogShown(Shot("escape.png"))) << "Escape on the main menu asks nothing";
    EXPECT_TRUE(e2e::DialogShown(Shot("quit.png"))) << "EXIT TO DESKTOP asks";
    EXPECT_FALSE(e2e::DialogShown(Shot("kept.png")));
    EXPECT_FALSE(e2e::DialogShown(Shot("kept-again.png")));
    EXPECT_EQ(session->exitCode, 0) << session->log << session->err;
    // The screenshot is due two seconds after Y, so the file can exist only if the game was still
    // running then.
    EXPECT_FALSE(std::filesystem::exists(session->dir / "never.png")) << "Y quits at once";
    const auto settings = session->settings.find("Quorvane/Tumblewick/settings.txt");
    // Asserted because the entry is dereferenced next; the session must have left a settings file
    // that holds the controller choice.
    ASSERT_NE(settings, session->settings.end());
    EXPECT_NE(settings->second.find("2PController1"), std::string::npos) << settings->second;
}
