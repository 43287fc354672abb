/*
 * Checks one frame of a small level drawn by the OpenGL device. The test writes textures, level
 * and mesh into a scratch folder, loads them back by name, copies the level's fog and ambient
 * colours to the device, and draws floor, ball and shadow within one scene. It then reads back the
 * frame and uses PixelAt to find the pixels of chosen world points, comparing near, far and
 * shadowed floor with wide margins instead of exact colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/writers/ImageWriter.h"
#include "content/writers/MeshWorldWriter.h"
#include "content/writers/MeshWriter.h"
#include "content/writers/Shapes.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "platform/system/System.h"
#include "world/level/MeshWorld.h"
#include "world/view/Camera.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A level on the real OpenGL device of an offscreen window, in a scratch current folder.
class WorldDrawGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = tw_test::NewTemporaryFolder("glworld");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);

        testPlatform.Install({.video = tw_test::Video::Sdl, .clock = tw_test::Clock::Real});
        platform::WindowDesc desc;
        desc.title = "world";
        desc.width = kWidth;
        desc.height = kHeight;
        ASSERT_TRUE(platform::CurrentSystem().CreateMainWindow(desc));
        graphics = std::make_unique<Graphics>(nullptr);
        graphics->Initialize(platform::CurrentSystem().NativeWindow(), kWidth, kHeight, false);
        ASSERT_TRUE(graphics->device) << "no OpenGL device";
    }
    void TearDown() override
    {
        // Graphics was initialized on the window's handle, so it goes before the window.
        graphics.reset();
        platform::CurrentSystem().DestroyMainWindow();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    // Relies on the camera that graphics currently holds. An off-screen point fails the EXPECT and
    // is then clamped, so the read stays inside the frame; ASSERT could not be used because the
    // method returns a value.
    Rgb PixelAt(const platform::FrameImage& frame, const Vector& world) const
    {
        Vector screen = graphics->Project(world);
        int x = int(screen.x), y = int(screen.y);
        EXPECT_TRUE(x >= 0 && x < int(frame.width) && y >= 0 && y < int(frame.height)) << x << "," << y;
        x = std::clamp(x, 0, int(frame.width) - 1);
        y = std::clamp(y, 0, int(frame.height) - 1);
        return PixelOf(frame, x, y);
    }

    tw_test::TestPlatform testPlatform;
    std::string folder;
    std::filesystem::path previous;
    std::unique_ptr<Graphics> graphics;
};

} // namespace

TEST_F(WorldDrawGlTest, LitFoggedTexturedLevelWithABlobShadow)
{
    // Floor: a green and blue checker; the shadow: black, opaque in the middle (its alpha is
    // inverted when drawn) and fading out at the rim.
    content::Image floor(64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            uint8_t* p = floor.At(x, y);
            // Checks are 8 texels wide. Both shades have green well above red (150 or 220 against
            // 20), so the later colour check does not depend on which one a pixel hits.
            bool dark = ((x / 8) + (y / 8)) % 2;
            p[0] = 20;
            p[1] = dark ? 150 : 220;
            p[2] = dark ? 90 : 40;
            p[3] = 255;
        }
    ASSERT_TRUE(content::WritePng("floor.png", floor, false));
    content::Image shadow(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
            uint8_t* p = shadow.At(x, y);
            p[0] = p[1] = p[2] = 0;
            // Stored alpha is 0 out to d = 0.7, then climbs to 255 by 0.95: at d = 0.8 it is 0.1 *
            // 4 * 255 = 102. The min keeps the corners, where d is about 1.37, within a byte.
            p[3] = uint8_t(d < 0.7f ? 0 : std::min(255.0f, (d - 0.7f) * 4.0f * 255.0f));
        }
    ASSERT_TRUE(content::WritePng("shadow.png", shadow, true));

    content::WorldFile level;
    content::Material floorMaterial = content::MakeMaterial(1, 1, 1, "floor.png");
    floorMaterial.ambient = {1, 1, 1, 1};
    // Fog is taken per vertex on some devices: a floor of many small quads keeps it right.
    std::vector<content::Strip> tiles;
    // 30 by 30 tiles of 200 units cover -3000..3000 on both axes.
    for (int z = -3000; z < 3000; z += 200)
        for (int x = -3000; x < 3000; x += 200)
            tiles.push_back(content::Quad({float(x), 0, float(z)}, {0, 0, 200}, {200, 0, 0}, 16));
    level.root.parts = {content::MakePart("Floor", floorMaterial, tiles)};
    content::WorldLight sun;
    // Straight above its target, so the light falls vertically on the floor.
    sun.position = {0, 1000, 0};
    sun.target = {0, 0, 0};
    sun.diffuse = {1, 1, 1, 1};
    level.lights = {sun};
    level.fog = {0.8f, 0.2f, 0.8f};
    level.ambient = {0.3f, 0.3f, 0.3f};
    ASSERT_TRUE(content::WriteMeshWorld("level.meshworld", level));
    content::MeshFile ball;
    content::MeshFilePart shell;
    shell.material = content::MakeMaterial(0.9f, 0.9f, 0.9f);
    shell.strips = content::SphereShape({0, 0, 0}, {40, 40, 40}, 8, 12);
    ball.parts = {shell};
    ASSERT_TRUE(content::WriteMesh("ball.mesh", ball));

    MeshWorld world(graphics.get(), "level");
    Model sphere(graphics.get());
    ASSERT_TRUE(sphere.Load("ball", false));
    Texture* shadowTexture = graphics->LoadTexture("shadow.png", true);
    ASSERT_NE(shadowTexture, nullptr);

    Camera camera;
    camera.SetTarget(0, 0, 200);
    camera.SetPosition(0, 250, -500);
    platform::RenderDevice& device = *graphics->device;
    const MeshWorldData& data = *world.data;
    graphics->fogEnabled = true;
    // The alpha byte is forced to 255. The same colour is then given to the device below, so that
    // the Graphics field and the render state agree.
    graphics->fogColor = data.fogColor.ToARGB() | 0xff000000u;
    graphics->ambient = data.ambientColor.ToARGB();
    device.SetRenderState(platform::RenderState::FogEnable, 1);
    device.SetRenderState(platform::RenderState::FogColor, graphics->fogColor);
    device.SetRenderState(platform::RenderState::Ambient, graphics->ambient);
    graphics->SetFog(600.0f, 2500.0f);

    ASSERT_EQ(device.BeginScene(), platform::RenderResult::Ok);
    graphics->Clear(data.fogColor.r, data.fogColor.g, data.fogColor.b);
    graphics->SetCamera(&camera);
    world.ApplyLights();
    world.Draw(true, 1);
    Matrix at;
    at.Translate(0, 60, 0);
    sphere.DrawMeshAt(&at, nullptr);
    world.DrawShadow(Vector(0, 60, 0), 80, shadowTexture, 1.0f, true);
    world.DrawOverlays();
    // The local world dies before the fixture's graphics, so it is detached here.
    graphics->SetWorld(nullptr);
    platform::FrameImage frame;
    ASSERT_TRUE(device.ReadBackBuffer(frame));
    device.EndScene();
    // Balances the LoadTexture above once the last draw is done, while graphics still exists.
    shadowTexture->Release();
    if (const char* dump = std::getenv("TW_DUMP_FRAME")) { // a look at the frame when a check fails
        SaveFramePng(frame, dump);
    }

    // About 612 units from the camera, where fog starting at 600 has barely begun; the far point,
    // some 3400 away, is past the 2500 end.
    const Rgb nearFloor = PixelAt(frame, Vector(250, 0, 0));
    const Rgb farFloor = PixelAt(frame, Vector(0, 0, 2900));
    // This point is 50 units toward the camera from the spot below the ball, so the ball itself
    // does not hide it.
    const Rgb shaded = PixelAt(frame, Vector(0, 0, -50));
    // The textured floor is green where it is near; far away the fog colour takes over.
    EXPECT_GT(nearFloor.g, nearFloor.r + 40) << nearFloor.r << " " << nearFloor.g << " " << nearFloor.b;
    // Fog of 0.8, 0.2, 0.8 is 204, 51, 204 in bytes, so at full fog red exceeds green by 153.
    EXPECT_GT(farFloor.r, farFloor.g + 60) << farFloor.r << " " << farFloor.g << " " << farFloor.b;
    EXPECT_NEAR(farFloor.r, 204, 30);
    EXPECT_NEAR(farFloor.b, 204, 30);
    // Under the ball the floor is darker than beside it.
    EXPECT_LT(shaded.g, nearFloor.g / 2) << shaded.r << " " << shaded.g << " " << shaded.b;
}
