/*
 * Runs the App's start-up, frame loop, window messages and settings against a headless system,
 * in-memory settings and a recording device, then checks what was recorded. Each test first
 * prepares stored settings or device failures, because Initialize reads both, and then calls
 * Initialize. Frames are driven by BeginRun and repeated RunPass calls until the headless clock
 * has moved far enough. Results are read back as counts of device calls, message boxes, stored
 * bytes and the exit code of a start that fails.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <memory>

#include "engine/app/App.h"
#include "engine/graphics/Graphics.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/TestPlatform.h"

using platform::RecordedKind;

namespace {

// Makes the two protected steps of the main loop callable, so a test decides how many passes run.
class DrivenApp : public App {
public:
    using App::BeginRun;
    using App::RunPass;
};

// The App over a real Graphics on the recording device, with every system headless.
class AppGraphicsTest : public ::testing::Test {
protected:
    // Also called by hand within a test to get a fresh platform and App. The raw pointers are
    // borrowed from testPlatform, so they have to be fetched again after every Install.
    void SetUp() override
    {
        testPlatform.Install({.recordingDevice = true});
        system = testPlatform.headless;
        settings = testPlatform.settings;
        backend = testPlatform.backend;
        app = std::make_unique<DrivenApp>();
        app->appName = "Tumblewick";
        // Has to be set before Initialize and has to agree with kKey, which is this text behind
        // "SOFTWARE\"; otherwise StoreWindow and Stored would use another key than the App.
        std::strcpy(app->registrySubKey, "Quorvane\\Test");
    }
    void TearDown() override
    {
        // The App goes before the platform it runs on is installed anew or destroyed.
        app.reset();
    }

    void RunFor(uint32_t ms)
    {
        // The sum may wrap past 32 bits. The signed difference below still orders the times: from
        // 0xFFFFFFF0, 100 ms ends at 0x54, and the difference starts at -100. The loop relies on
        // the clock moving while passes run.
        const uint32_t end = system->GetTickCount() + ms;
        while (static_cast<int32_t>(system->GetTickCount() - end) < 0)
            ASSERT_TRUE(app->RunPass());
    }

    // The window settings a previous run left.
    void StoreWindow(int32_t width, int32_t height, bool full)
    {
        const uint8_t flag = full ? 1 : 0;
        settings->Put(platform::SettingsScope::User, kKey, "Fullscreen", platform::ValueType::Binary, &flag, 1);
        settings->Put(platform::SettingsScope::User, kKey, "Screen Width", platform::ValueType::WholeNumber, &width, 4);
        settings->Put(platform::SettingsScope::User, kKey, "Screen Height", platform::ValueType::WholeNumber, &height, 4);
    }
    std::vector<uint8_t> Stored(const char* name) const
    {
        // A value that was never stored gives an empty vector, so a comparison fails instead of
        // reading through null.
        const auto* value = settings->Find(platform::SettingsScope::User, kKey, name);
        return value ? value->bytes : std::vector<uint8_t>();
    }
    static constexpr const char* kKey = "SOFTWARE\\Quorvane\\Test";

    // Start-up that cannot draw: it ends the process with the failure code.
    void ExpectFatalStart()
    {
        // The headless system reports the end of the process as an exception, so the test outlives
        // it. Returning normally from Initialize is recorded as a failure.
        try {
            app->Initialize(nullptr, nullptr);
            ADD_FAILURE() << "start-up went on";
        } catch (const platform::ExitRequest& request) {
            EXPECT_EQ(request.code, App::kFatalExitCode);
        }
    }

    // Declared before app, so it is destroyed after it.
    tw_test::TestPlatform testPlatform;
    platform::HeadlessSystem* system = nullptr;
    platform::MemorySettings* settings = nullptr;
    std::shared_ptr<platform::RecordingBackend> backend;
    std::unique_ptr<DrivenApp> app;
};

}  // namespace

TEST_F(AppGraphicsTest, DrawTurnsClearDrawAndPresentAndSurviveALostDevice)
{
    app->Initialize(nullptr, "tumblewick -hires");
    ASSERT_NE(app->graphics, nullptr);
    EXPECT_STREQ(app->trace, "App::Initialize(Ok)");
    EXPECT_STREQ(app->graphics->textureFolder.Text(), "hires");
    app->BeginRun();
    RunFor(100);
    const size_t presents = backend->Count(RecordedKind::Present);
    EXPECT_GT(presents, 5u);
    // One BeginScene and one EndScene for each Present: no pass presents without a scene or leaves
    // one open.
    EXPECT_EQ(backend->Count(RecordedKind::BeginScene), presents);
    EXPECT_EQ(backend->Count(RecordedKind::EndScene), presents);
    const auto clears = backend->Calls(RecordedKind::Clear);
    ASSERT_FALSE(clears.empty());
    EXPECT_EQ(clears.back()->id & (platform::ClearTarget | platform::ClearZBuffer),
              uint32_t(platform::ClearTarget | platform::ClearZBuffer));
    EXPECT_EQ(clears.back()->value, app->graphics->fogColor);
    EXPECT_EQ(clears.back()->z, 1.0f);
    EXPECT_EQ(app->graphics->frameCounter, presents);

    const size_t resets = backend->Count(RecordedKind::Reset);
    // The lost device must be reset exactly once within the next 30 ms, and at least two more
    // presents must follow, so drawing really resumes.
    backend->config.loseDeviceAtPresent = 1;
    RunFor(30);
    EXPECT_EQ(backend->Count(RecordedKind::Reset), resets + 1);
    EXPECT_GT(backend->Count(RecordedKind::Present), presents + 1);
}

// One box says what could not start here: the window (no display) or OpenGL, with the device's
// reason; the device's own text is not told again in a box of its own.
TEST_F(AppGraphicsTest, AStartThatCannotDrawSaysWhatFailedOnceAndEndsWithAFailureCode)
{
    const struct {
        bool window;
        const char* caption;
        const char* text;
    } cases[] = {
        {true, "OpenGL Initialization Error",
         "Tumblewick was not able to initialize OpenGL!  Tumblewick requires OpenGL 2.1 or better to run."},
        {false, "Window Initialization Error", "Tumblewick was not able to open its window!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The fixture is rebuilt for each case, so the box count of one does not include the box
        // of the one before.
        TearDown();
        SetUp();
        system->RefuseWindows(!c.window);
        // Far more failures than start-up makes attempts, so the fallback window cannot succeed
        // either.
        backend->config.failCreateDevice = 1000;
        ExpectFatalStart();
        ASSERT_EQ(system->MessageBoxes().size(), 1u);
        EXPECT_EQ(system->MessageBoxes().back().first, c.caption);
        // Searching backwards from position 0 can match only there, so this tests that the box
        // begins with the text.
        EXPECT_EQ(system->MessageBoxes().back().second.rfind(c.text, 0), 0u);
        const std::string deviceText = platform::RenderResultText(platform::RenderResult::NotAvailable);
        // Compares two truths: the device's reason must be there when the window opened, and must
        // be absent when it did not.
        EXPECT_EQ(system->MessageBoxes().back().second.find(deviceText) != std::string::npos, c.window)
            << system->MessageBoxes().back().second;
        for (const auto& box : system->MessageBoxes())
            EXPECT_EQ(box.second.find("DirectX"), std::string::npos) << box.second;
    }
}

TEST_F(AppGraphicsTest, CommandLineWithoutDashKeepsNoTextureFolderAndFullscreenReturnResetsTheDevice)
{
    app->Initialize(nullptr, "tumblewick");
    ASSERT_NE(app->graphics, nullptr);
    EXPECT_STREQ(app->graphics->textureFolder.Text(), "");

    // Only a return to the foreground in full screen resets the device; losing focus, or gaining
    // it in a window, does not.
    const struct {
        bool fullscreen;
        bool active;
        size_t resets;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        app->fullscreen = c.fullscreen;
        // The recorded count keeps growing over the cases, so each one looks at the difference.
        const size_t before = backend->Count(RecordedKind::Reset);
        platform::Message m;
        m.kind = platform::MessageKind::Activate;
        m.active = c.active;
        app->WindowProc(m);
        EXPECT_EQ(backend->Count(RecordedKind::Reset) - before, c.resets) << c.fullscreen << c.active;
        EXPECT_EQ(app->active, c.active);
    }
}

// A stored screen size the device cannot make falls back to a 640 x 480 window, says so in one
// box and is saved as such, so the next start has nothing to say.
TEST_F(AppGraphicsTest, AStoredScreenSizeTheDeviceCannotMakeFallsBackToASafeWindowOnce)
{
    StoreWindow(100000, 100000, true);
    backend->config.failCreateDevice = 3;  // each vertex-processing kind, in the stored mode
    app->Initialize(nullptr, nullptr);
    EXPECT_STREQ(app->trace, "App::Initialize(Ok)");
    ASSERT_NE(app->graphics->device, nullptr);
    EXPECT_EQ(app->graphics->width, 640);
    EXPECT_EQ(app->graphics->height, 480);
    EXPECT_FALSE(app->graphics->fullscreen);
    ASSERT_EQ(system->MessageBoxes().size(), 1u);
    EXPECT_EQ(system->MessageBoxes()[0].first, "Screen Size");
    EXPECT_EQ(system->MessageBoxes()[0].second.rfind("The screen size 100000 x 100000 (full screen) could not be used", 0), 0u);
    EXPECT_NE(system->MessageBoxes()[0].second.find("The game runs in a 640 x 480 window."), std::string::npos);
    app->SaveSettings();
    // The bytes are little-endian: 0x80 + 2 * 256 = 640, and below 0xe0 + 1 * 256 = 480.
    EXPECT_EQ(Stored("Screen Width"), (std::vector<uint8_t>{0x80, 0x02, 0, 0}));  // 640
    EXPECT_EQ(Stored("Screen Height"), (std::vector<uint8_t>{0xe0, 0x01, 0, 0}));  // 480
    EXPECT_EQ(Stored("Fullscreen"), std::vector<uint8_t>{0});

    // The second start keeps the same platform, and with it the saved settings and the box list. A
    // count still at 1 therefore means this start added no box.
    app.reset();
    app = std::make_unique<DrivenApp>();
    std::strcpy(app->registrySubKey, "Quorvane\\Test");
    app->Initialize(nullptr, nullptr);
    EXPECT_EQ(system->MessageBoxes().size(), 1u);
    EXPECT_EQ(app->graphics->width, 640);
}

TEST_F(AppGraphicsTest, WhenTheSafeWindowFailsTooStartUpEndsWithOneMessageThatGivesTheDevicesReason)
{
    StoreWindow(1280, 1024, false);
    // Three failures use up the stored mode, as in the test before, and three more use up the 640
    // x 480 window.
    backend->config.failCreateDevice = 6;
    ExpectFatalStart();
    ASSERT_EQ(system->MessageBoxes().size(), 1u);
    EXPECT_EQ(system->MessageBoxes()[0].first, "OpenGL Initialization Error");
    EXPECT_NE(system->MessageBoxes()[0].second.find(platform::RenderResultText(platform::RenderResult::NotAvailable)),
              std::string::npos);
}
