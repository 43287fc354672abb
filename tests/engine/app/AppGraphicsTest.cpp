#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/app/App.h"
#include "engine/graphics/Graphics.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"

using platform::RecordedKind;

namespace {

class DrivenApp : public App {
public:
    using App::BeginRun;
    using App::RunPass;
};

// The App over a real Graphics on the recording device, with every system headless.
class AppGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TUMBLEWICK_VIDEO", "headless", 1);
        setenv("TUMBLEWICK_AUDIO", "null", 1);
        system = new platform::HeadlessSystem(true);
        system->InterceptExit(true);
        platform::InstallSystem(std::unique_ptr<platform::System>(system));
        platform::Settings::Install(std::make_unique<platform::MemorySettings>());
        backend = std::make_shared<platform::RecordingBackend>();
        platform::SetRenderSystemFactory([this] { return std::make_unique<platform::RecordingRenderSystem>(backend); });
        app = std::make_unique<DrivenApp>();
        app->appName = "Tumblewick";
    }
    void TearDown() override
    {
        app.reset();
        platform::SetRenderSystemFactory(nullptr);
    }

    void RunFor(uint32_t ms)
    {
        const uint32_t end = system->GetTickCount() + ms;
        while (static_cast<int32_t>(system->GetTickCount() - end) < 0)
            ASSERT_TRUE(app->RunPass());
    }

    platform::HeadlessSystem* system = nullptr;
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
    backend->config.loseDeviceAtPresent = 1;
    RunFor(30);
    EXPECT_EQ(backend->Count(RecordedKind::Reset), resets + 1);
    EXPECT_GT(backend->Count(RecordedKind::Present), presents + 1);
}

TEST_F(AppGraphicsTest, DeviceThatCannotStartEndsStartUpWithTheBoxAndAFailureCode)
{
    backend->config.failCreateDevice = 1000;
    try {
        app->Initialize(nullptr, nullptr);
        ADD_FAILURE() << "start-up went on";
    } catch (const platform::ExitRequest& request) {
        EXPECT_EQ(request.code, App::kFatalExitCode);
        EXPECT_NE(request.code, 0);
    }
    ASSERT_FALSE(system->MessageBoxes().empty());
    EXPECT_EQ(system->MessageBoxes().back().first, "DirectX Initialization Error");
    EXPECT_EQ(system->MessageBoxes().back().second.rfind(
                  "Tumblewick was not able to initialize DirectX!  Tumblewick requires DirectX8.0 or better to run.", 0),
              0u);
}

TEST_F(AppGraphicsTest, CommandLineWithoutDashKeepsNoTextureFolderAndFullscreenReturnResetsTheDevice)
{
    app->Initialize(nullptr, "tumblewick");
    ASSERT_NE(app->graphics, nullptr);
    EXPECT_STREQ(app->graphics->textureFolder.Text(), "");

    const struct {
        bool fullscreen;
        bool active;
        size_t resets;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        app->fullscreen = c.fullscreen;
        const size_t before = backend->Count(RecordedKind::Reset);
        platform::Message m;
        m.kind = platform::MessageKind::Activate;
        m.active = c.active;
        app->WindowProc(m);
        EXPECT_EQ(backend->Count(RecordedKind::Reset) - before, c.resets) << c.fullscreen << c.active;
        EXPECT_EQ(app->active, c.active);
    }
}
