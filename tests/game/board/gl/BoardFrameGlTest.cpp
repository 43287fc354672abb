// One frame of a board on the OpenGL device (SDL's offscreen driver): the level, a player's
// ball in its shell, the countdown picture and the clock panel, read back before it is shown.

#include "content/writers/ImageWriter.h"
#include "content/writers/MeshWorldWriter.h"
#include "content/writers/Shapes.h"
#include "engine/app/App.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "platform/render/RenderDevice.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/System.h"
#include "shell/app/GlobalResources.h"
#include "world/mesh/Model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

class BoardFrameGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tw-boardgl-XXXXXX";
        folder = mkdtemp(pattern);
        setenv("TUMBLEWICK_VIDEO", "offscreen", 1);
        platform::Settings::Install(std::make_unique<platform::MemorySettings>());
        platform::InstallSystem(platform::CreateSystem());
        platform::WindowDesc desc;
        desc.title = "board";
        desc.width = 800;
        desc.height = 600;
        ASSERT_TRUE(platform::CurrentSystem().CreateMainWindow(desc));
        app = std::make_unique<App>();
        app->windowWidth = 800;
        app->windowHeight = 600;
        app->SetLogicalResolution(800, 600);
        graphics = std::make_unique<Graphics>(app.get());
        graphics->Initialize(platform::CurrentSystem().NativeWindow(), 800, 600, false);
        ASSERT_TRUE(graphics->device) << "no OpenGL device";
        app->graphics = graphics.get();
    }

    void TearDown() override
    {
        board.reset();
        sphere.reset();
        ready.reset();
        timer.reset();
        app->graphics = nullptr;
        graphics.reset();
        app.reset();
        platform::CurrentSystem().DestroyMainWindow();
        fs::remove_all(folder);
    }

    Rgb At(int x, int y) const
    {
        uint32_t p = frame.pixels[size_t(y) * frame.width + size_t(x)];
        return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    }

    std::string folder;
    std::unique_ptr<App> app;
    std::unique_ptr<Graphics> graphics;
    GlobalResources resources;
    BoardHost host;
    PlayerRecord record;
    std::unique_ptr<Model> sphere;
    std::unique_ptr<Sprite> ready, timer;
    std::unique_ptr<Board> board;
    platform::FrameImage frame;
};

} // namespace

TEST_F(BoardFrameGlTest, CountdownClockAndBallOverTheLevel)
{
    content::WorldFile level;
    level.markers.push_back(content::MakeMarker("START1-1", {0, 0, 0}));
    level.markers.push_back(content::MakeMarker("SAFESPOT", {200, 0, 0}));
    level.root.parts.push_back(content::MakePart(
        "floor", content::MakeMaterial(0.2f, 0.8f, 0.2f), {content::Quad({-400, 0, -400}, {0, 0, 800}, {800, 0, 0})}));
    ASSERT_TRUE(content::WriteMeshWorld(folder + "/level.meshworld", level));
    ASSERT_TRUE(content::WritePng(folder + "/ready.png", content::Image(16, 16, 0xff0000ffu), true));
    ASSERT_TRUE(content::WritePng(folder + "/timer.png", content::Image(16, 16, 0x0000ffffu), true));
    ready = std::make_unique<Sprite>(graphics.get(), (folder + "/ready.png").c_str());
    timer = std::make_unique<Sprite>(graphics.get(), (folder + "/timer.png").c_str());
    resources.readyTextSprite = ready.get();
    resources.timerBlotSprite = timer.get();
    const fs::path sample = fs::path(TW_BINARY_DIR) / "data" / "meshes" / "Sphere";
    sphere = std::make_unique<Model>(graphics.get());
    if (fs::exists(sample.string() + ".mesh") && sphere->Load(sample.c_str(), false))
        resources.sphereMesh = sphere.get();

    host.app = app.get();
    host.resources = &resources;
    record.inactive = false;
    host.players[0] = &record;
    board = std::make_unique<Board>(&host);
    board->LoadLevel((folder + "/level").c_str());
    board->Load();
    board->SetupLevel();
    board->fade = 0.0f;
    board->introScroll = -800;
    board->countdownPhase = 1.0f;
    record.clock = 4560;
    board->raceColour = Color(1, 1, 1, 1);

    graphics->device->BeginScene();
    graphics->Clear(0, 0, 0);
    ++graphics->frameCounter;
    board->Draw(graphics.get());
    graphics->device->EndScene();
    ASSERT_TRUE(graphics->device->ReadBackBuffer(frame));
    graphics->device->Present();

    if (const char* keep = std::getenv("TW_KEEP_FRAME")) {
        content::Image image(int(frame.width), int(frame.height));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                Rgb c = At(x, y);
                uint8_t* p = image.At(x, y);
                p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
            }
        content::WritePng(keep, image, false);
    }

    Rgb picture = At(400, 480);
    EXPECT_GT(picture.r, 200) << "the READY picture";
    EXPECT_LT(picture.g, 40);
    Rgb clock = At(400 - 80, 20);
    EXPECT_GT(clock.b, 200) << "the clock panel";
    EXPECT_LT(clock.r, 40);
}
