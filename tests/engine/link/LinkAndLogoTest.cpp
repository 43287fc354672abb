/*
 * Steps link and logo gadgets turn by turn on a headless platform and checks when they end and
 * what they report. The fixture gives every test a fresh app and an empty temporary folder as
 * working directory, so relative file lookups see just what the test puts there. Some tests hand
 * the gadget to the app's manager and step that; others call Update on the gadget itself, so it
 * can still be read once it is killed. Counters in small subclasses record the callbacks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/gadget/LinkGadget.h"
#include "engine/gadget/LogoScreen.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

namespace {

class CountingApp : public App {
public:
    void OnLogoDone() override { ++logoDone; }
    int logoDone = 0;
};

class CountingLink : public LinkGadget {
public:
    using LinkGadget::LinkGadget;
    void OnAppSwitch() override { ++switches; }
    void OnTimeout() override { ++timeouts; }
    int switches = 0;
    int timeouts = 0;
};

class LinkAndLogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install();
        system = testPlatform.headless;
        folder = tw_test::NewTemporaryFolder("logo");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        // Created after the directory change, so the app already starts in the empty folder.
        app = std::make_unique<CountingApp>();
    }
    void TearDown() override
    {
        // The app goes while its working folder still exists, and the old directory is restored
        // before the folder is deleted, so the process is not left standing in a removed
        // directory.
        app.reset();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    // Update turns until the gadget list is empty; the number of turns taken.
    int UpdateUntilEmpty(int limit)
    {
        for (int turn = 1; turn <= limit; ++turn) {
            app->gadgetManager->Update();
            if (app->gadgetManager->gadgets.Count() == 0)
                return turn;
        }
        // Reaching the limit gives -1, which no real turn count can equal, so a gadget that does
        // not end fails the caller's comparison.
        return -1;
    }

    tw_test::TestPlatform testPlatform;
    platform::HeadlessSystem* system = nullptr;
    std::unique_ptr<CountingApp> app;
    std::filesystem::path folder;
    std::filesystem::path previous;
};

}  // namespace

TEST_F(LinkAndLogoTest, LinkOpensItsTargetAndEndsAfterItsLifetime)
{
    auto* link = new CountingLink(app.get(), "https://example.org/", 3);
    EXPECT_FALSE(link->Contains(0.0f, 0.0f));  // never under the mouse
    app->gadgetManager->Add(link);
    ASSERT_EQ(system->OpenedLinks().size(), 1u);
    EXPECT_EQ(system->OpenedLinks()[0], "https://example.org/");
    // With a lifetime of 3, turns 1 and 2 leave the link alive and turn 3 ends it through
    // OnTimeout.
    link->Update();
    link->Update();
    EXPECT_FALSE(link->killed);
    link->Update();
    EXPECT_TRUE(link->killed);
    EXPECT_EQ(link->timeouts, 1);
    EXPECT_EQ(link->switches, 0);
}

TEST_F(LinkAndLogoTest, RefusedTargetIsNotRunAndEndsAfterOneTurn)
{
    for (const char* target : {"rm -rf /", "file-that-does-not-exist.txt", "javascript:alert(1)", ""}) {
        SCOPED_TRACE(target);
        // A lifetime of 1000 turns rules out a timeout as the cause of the removal in turn 1.
        auto* link = new CountingLink(app.get(), target, 1000);
        app->gadgetManager->Add(link);
        EXPECT_EQ(UpdateUntilEmpty(5), 1);  // killed and removed in the first turn
    }
    EXPECT_TRUE(system->OpenedLinks().empty());
}

TEST_F(LinkAndLogoTest, ActivationChangeEitherWayEndsTheLinkAtOnce)
{
    for (bool active : {false, true}) {
        auto* link = new CountingLink(app.get(), "https://example.org/", 1000);
        app->gadgetManager->Add(link);
        app->gadgetManager->BroadcastActivate(active);
        // Read the link before the manager's next Update, which takes killed gadgets off its list.
        EXPECT_TRUE(link->killed);
        EXPECT_EQ(link->switches, 1);
        EXPECT_EQ(link->timeouts, 0);
        app->gadgetManager->Update();
    }
}

TEST_F(LinkAndLogoTest, LogoScreenWithoutBrandZoomsAtOnceAndEndsExactlyOnce)
{
    auto* logo = new LogoScreen(app.get());
    EXPECT_EQ(logo->state, LogoScreen::Logo);
    EXPECT_EQ(logo->width, 0.0f);
    app->gadgetManager->Add(logo);

    // The zoom from 100 times the size reaches the size on the 44th turn.
    for (int turn = 1; turn <= 43; ++turn)
        app->gadgetManager->Update();
    EXPECT_GT(logo->logoScale, 1.0f);
    EXPECT_EQ(logo->captionAlpha, 0.0f);
    app->gadgetManager->Update();
    // The comparison is exact: the scale has to stop at 1.0 and not run below it. The caption
    // starts to appear on this same turn.
    EXPECT_EQ(logo->logoScale, 1.0f);
    EXPECT_GT(logo->captionAlpha, 0.0f);

    // If the list did not empty, -1 would make this 43, well outside the accepted 344 to 348. The
    // ending is then checked through the app's counter, not through the logo pointer.
    const int turns = 44 + UpdateUntilEmpty(1000);
    // About 200 turns of caption fade, then 101 more, then the removal turn.
    EXPECT_NEAR(turns, 44 + 200 + 101 + 1, 2);
    EXPECT_EQ(app->logoDone, 1);
}

TEST_F(LinkAndLogoTest, LogoScreenCalledAfterItsEndDoesNotReportAgain)
{
    LogoScreen logo(app.get());
    // The logo is not in the manager's list, so nothing removes it and it goes on being updated
    // long after the roughly 346 turns it needs.
    for (int turn = 0; turn < 2000; ++turn)
        logo.Update();
    EXPECT_TRUE(logo.killed);
    EXPECT_EQ(app->logoDone, 1);
}

TEST_F(LinkAndLogoTest, BrandPictureRunsItsPhasesBeforeTheLogo)
{
    // The picture must exist before the constructor runs, because the state is checked straight
    // after it. An empty file is enough to select the brand phases.
    std::filesystem::create_directory("textures");
    { std::FILE* f = std::fopen("textures/brand.png", "wb"); std::fclose(f); }
    LogoScreen logo(app.get());
    ASSERT_EQ(logo.state, LogoScreen::Waiting);

    int turn = 0;
    int entered[4] = {};   // the turn on which each later state began
    const LogoScreen::State order[] = {LogoScreen::BrandFadingIn, LogoScreen::BrandHolding,
                                       LogoScreen::BrandFadingOut, LogoScreen::Logo};
    // Advances at most one state a turn and only in the listed order, so a skipped state leaves
    // the later entries at 0 and the differences below fail. The expected entries are turns 50,
    // about 175, 325 and 338.
    for (int next = 0; next < 4 && turn < 1000;) {
        logo.Update();
        ++turn;
        if (logo.state == order[next])
            entered[next++] = turn;
    }
    EXPECT_EQ(entered[0], 50);
    EXPECT_NEAR(entered[1] - entered[0], 125, 1);
    EXPECT_EQ(entered[2] - entered[1], 150);
    EXPECT_EQ(entered[3] - entered[2], 13);
    EXPECT_EQ(logo.brandAlpha, 0.0f);
    EXPECT_EQ(logo.logoScale, 100.0f);
}
