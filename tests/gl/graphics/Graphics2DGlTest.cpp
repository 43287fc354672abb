/*
 * Tests 2D and simple 3D drawing by the pixels it leaves. SetUp opens a window, builds App and
 * Graphics, begins a scene and clears it to black; a test draws, calls Grab to end the scene, copy
 * the back buffer into frame and present, then checks pixels with ExpectColour. 2D drawing takes
 * logical units while checks take window pixels, so positions grow by 1024 / 800 = 768 / 600 =
 * 1.28. Grab closes the scene SetUp opened, so it is called once per test, after the last draw.
 */
#include "content/writers/FontWriter.h"
#include "content/writers/ImageWriter.h"
#include "engine/app/App.h"
#include "engine/core/RegistryKey.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "platform/image/Image.h"
#include "platform/system/Script.h"
#include "platform/system/System.h"
#include "world/view/Camera.h"
#include "world/view/Light.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The 800 x 600 logical screen on a 1024 x 768 window of SDL's offscreen driver, drawn by the
// OpenGL device and read back before the frame is presented.
class Graphics2DGlTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs. The window must exist
    // before Graphics is initialized with its native handle, and App has its sizes before Graphics
    // receives the pointer.
    void SetUp() override {
        folder = tw_test::NewTemporaryFolder("gl2d");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        testPlatform.Install({.video = tw_test::Video::Offscreen, .clock = tw_test::Clock::Real});
        platform::WindowDesc desc;
        desc.title = "graphics";
        desc.width = 1024;
        desc.height = 768;
        ASSERT_TRUE(platform::CurrentSystem().CreateMainWindow(desc));
        app = std::make_unique<App>();
        app->windowWidth = 1024;
        app->windowHeight = 768;
        app->SetLogicalResolution(800, 600);
        graphics = std::make_unique<Graphics>(app.get());
        graphics->Initialize(platform::CurrentSystem().NativeWindow(), 1024, 768, false);
        ASSERT_TRUE(graphics->device) << "no OpenGL device";
        graphics->device->BeginScene();
        graphics->Clear(0, 0, 0);
    }

    void TearDown() override {
        // Graphics was built with app's pointer and the window's handle, so it goes before both.
        // The working directory leaves the scratch folder before that is deleted.
        graphics.reset();
        app.reset();
        platform::CurrentSystem().DestroyMainWindow();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    // The read comes before Present because a back buffer's contents are not dependable after a
    // swap. A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    void Grab() {
        graphics->device->EndScene();
        ASSERT_TRUE(graphics->device->ReadBackBuffer(frame));
        ASSERT_EQ(frame.width, 1024u);
        ASSERT_EQ(frame.height, 768u);
        EXPECT_EQ(graphics->device->Present(), platform::RenderResult::Ok);
    }

    // The pixel at window coordinates.
    Rgb At(int x, int y) const { return PixelOf(frame, x, y); }

    void ExpectColour(int x, int y, Rgb want, int tolerance = 3) const {
        Rgb got = At(x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    }

    // A 64 x 32 picture: red left half, blue right half, opaque.
    void WriteHalves(const char* path) {
        content::Image image(64, 32, 0xff0000ffu);
        for (int y = 0; y < 32; ++y)
            for (int x = 32; x < 64; ++x) {
                // Byte 0 is red and byte 2 blue; green and the opaque alpha keep the fill value,
                // so 255,0,0,255 becomes 0,0,255,255.
                uint8_t* p = image.At(x, y);
                p[0] = 0;
                p[2] = 255;
            }
        ASSERT_TRUE(content::WritePng(path, image, false));
    }

    tw_test::TestPlatform testPlatform;
    std::string folder;
    std::filesystem::path previous;
    std::unique_ptr<App> app;
    std::unique_ptr<Graphics> graphics;
    platform::FrameImage frame;
};

}  // namespace

TEST_F(Graphics2DGlTest, FilledRectanglesCoverTheScaledPixelsAndBlend) {
    graphics->FillRect(100, 100, 200, 100, Color(1, 0, 0, 1));     // pixels 128..383 x 128..255
    graphics->FillRect(500, 100, 100, 100, Color(0, 0, 1, 1));
    graphics->FillRect(500, 100, 100, 100, Color(1, 0, 0, 0.5f));  // over the blue: half and half
    graphics->FillRect(0, 400, 100, 100, Color(0, 1, 0, 0));        // draws nothing
    Grab();
    ExpectColour(256, 192, {255, 0, 0});
    ExpectColour(128, 128, {255, 0, 0});
    // The last covered pixel: (100 + 200) * 1.28 = 384 and (100 + 100) * 1.28 = 256 are exclusive
    // edges. The black checks at 127, 384 and 256 sit one pixel outside.
    ExpectColour(383, 255, {255, 0, 0});
    ExpectColour(127, 192, {0, 0, 0});
    ExpectColour(384, 192, {0, 0, 0});
    ExpectColour(256, 256, {0, 0, 0});
    ExpectColour(700, 192, {128, 0, 127});
    // Inside the zero-alpha rectangle, which spans 0..127 x 512..639, so black means blending left
    // the clear colour alone.
    ExpectColour(64, 576, {0, 0, 0});
}

TEST_F(Graphics2DGlTest, SpritesDrawPlainRotatedAndStretched) {
    WriteHalves("halves.png");
    Sprite sprite(graphics.get(), "halves.png");
    ASSERT_EQ(sprite.width, 64);
    sprite.Draw(100.0f, 100.0f, Color(1, 1, 1, 1));                 // pixels 128..210 x 128..169
    sprite.DrawRotated(400.0f, 300.0f, 90.0f, 1.0f, Color(1, 1, 1, 1));
    sprite.DrawStretched(Rect(0, 500, 800, 50), Color(1, 1, 1, 1));
    sprite.DrawCentered(650.0f, 100.0f, Color(1, 1, 1, 0.5f));       // half over black
    Grab();
    ExpectColour(140, 148, {255, 0, 0});
    ExpectColour(200, 148, {0, 0, 255});
    ExpectColour(120, 148, {0, 0, 0});
    // Turned a quarter clockwise about (512, 384): the left (red) half is now on top.
    ExpectColour(512, 384 - 20, {255, 0, 0});
    ExpectColour(512, 384 + 20, {0, 0, 255});
    // The turned sprite is about 41 pixels wide and 82 tall. Without the turn, x 512 - 25 would be
    // covered and y 384 + 30 would not, so these two checks rule out an unrotated draw.
    ExpectColour(512 - 25, 384, {0, 0, 0});
    ExpectColour(512 + 14, 384 + 30, {0, 0, 255});
    // Stretched across the screen.
    ExpectColour(100, 672, {255, 0, 0});
    ExpectColour(900, 672, {0, 0, 255});
    ExpectColour(100, 639, {0, 0, 0});
    ExpectColour(100, 704, {0, 0, 0});
    // The centre is 650 * 1.28 = 832, so 812 lies in the red half; alpha 0.5 over black halves 255
    // to about 128.
    ExpectColour(650 * 1.28f - 20, 128, {128, 0, 0}, 4);
}

// Textures are kept by the device, not redrawn into it after a reset.
TEST_F(Graphics2DGlTest, ASpriteLoadedBeforeADeviceResetStillDrawsItsPicture) {
    WriteHalves("halves.png");
    Sprite sprite(graphics.get(), "halves.png");
    // SetUp's scene is ended before the reset and a new one begun after it, which leaves Grab one
    // open scene to close.
    graphics->device->EndScene();
    graphics->ResetDevice();
    graphics->device->BeginScene();
    graphics->Clear(0, 0, 0);
    sprite.DrawStretched(Rect(0, 0, 800, 600), Color(1, 1, 1, 1));
    Grab();
    ExpectColour(100, 384, {255, 0, 0});
    ExpectColour(900, 384, {0, 0, 255});
}

TEST_F(Graphics2DGlTest, BitmapTextWithAShadow) {
    // One glyph: a solid white 8 x 10 block.
    content::FontFile font;
    font.glyphs.push_back({'I', 0, 0, 0, 7, 9, 10, 0, 0});
    font.glyphs.push_back({' ', 0, 0, 0, 0, 0, 6, 0, 0});
    content::Image page(32, 32, 0x00000000u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = page.At(x, y);
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    ASSERT_TRUE(content::WriteFont("fonts\\block", font, {page}));
    Font text(graphics.get(), "fonts\\block");
    graphics->FillRect(0, 0, 800, 600, Color(0.5f, 0.5f, 0.5f, 1));
    text.DrawShadowed("I I", 100.0f, 100.0f, 4.0f, 4.0f, Color(1, 1, 0, 1), Color(0, 0, 0, 1));
    Grab();
    // The first glyph covers logical 100..108 x 100..110 (pixels 128..138 x 128..140).
    ExpectColour(133, 133, {255, 255, 0}, 8);
    // Its shadow shows below and right of it, the background elsewhere.
    ExpectColour(141, 143, {0, 0, 0}, 8);
    ExpectColour(133, 120, {128, 128, 128}, 4);
    // The second glyph starts 16 units further on.
    ExpectColour(128 + 25, 133, {255, 255, 0}, 8);
    // Pixel 144 is in the narrow gap between the first shadow, ending at 112 * 1.28 = 143.4, and
    // the second glyph, starting at 116 * 1.28 = 148.5.
    ExpectColour(128 + 16, 133, {128, 128, 128}, 8);
}

TEST_F(Graphics2DGlTest, FacesClockwiseOnTheScreenAreKeptAndLightsShineAlongTheirDirection) {
    content::Image white(8, 8, 0xffffffffu);
    ASSERT_TRUE(content::WritePng("white.png", white, false));
    Sprite sprite(graphics.get(), "white.png");
    // Grey tells three outcomes apart: white is drawn and lit, black is drawn but unlit, and grey
    // is culled.
    graphics->FillRect(0, 0, 800, 600, Color(0.5f, 0.5f, 0.5f, 1));
    Camera camera;
    camera.SetPosition(0, 0, -100);
    camera.SetTarget(0, 0, 0);
    camera.Update();
    graphics->SetCamera(&camera);
    Light light(graphics.get());
    light.slot = 0;
    graphics->lights[0] = &light;
    light.SetPosition(0, 0, -100);
    light.SetTarget(0, 0, 0);
    light.Enable(true);
    const Vector towardCamera(0, 0, -1), away(0, 0, 1);
    // Left: clockwise on the screen, facing the light. Middle: the same corners counter-clockwise.
    // Right: clockwise, its normal turned away from the light.
    sprite.DrawQuad3D(Vector(-30, 5, 0), Vector(-20, 5, 0), Vector(-30, -5, 0), Vector(-20, -5, 0), towardCamera, nullptr);
    sprite.DrawQuad3D(Vector(-5, 5, 0), Vector(-5, -5, 0), Vector(5, 5, 0), Vector(5, -5, 0), towardCamera, nullptr);
    sprite.DrawQuad3D(Vector(20, 5, 0), Vector(30, 5, 0), Vector(20, -5, 0), Vector(30, -5, 0), away, nullptr);
    // Project's results are used directly as window pixels, without the 1.28 scale.
    Vector left = graphics->Project(Vector(-25, 0, 0));
    Vector middle = graphics->Project(Vector(0, 0, 0));
    Vector right = graphics->Project(Vector(25, 0, 0));
    Grab();
    ExpectColour(int(left.x), int(left.y), {255, 255, 255});
    ExpectColour(int(middle.x), int(middle.y), {128, 128, 128});
    ExpectColour(int(right.x), int(right.y), {0, 0, 0});
    // The fixture's Graphics outlives this local light, so its pointer is taken out before the
    // light is destroyed.
    graphics->lights[0] = nullptr;
    light.slot = -1;
}

TEST_F(Graphics2DGlTest, MirrorModeKeepsTheOtherWinding) {
    content::Image white(8, 8, 0xffffffffu);
    ASSERT_TRUE(content::WritePng("white.png", white, false));
    Sprite sprite(graphics.get(), "white.png");
    graphics->FillRect(0, 0, 800, 600, Color(0.5f, 0.5f, 0.5f, 1));
    graphics->mirror = true;
    // The flag is written directly, so the cull mode is applied by hand before the quads are
    // drawn.
    graphics->ApplyCullMode();
    Camera camera;
    camera.SetPosition(0, 0, -100);
    camera.SetTarget(0, 0, 0);
    camera.Update();
    graphics->SetCamera(&camera);
    // The mirrored view swaps left and right: this quad is clockwise before the mirror and
    // counter-clockwise on the screen, which mirror mode keeps. No light: it draws black.
    sprite.DrawQuad3D(Vector(-5, 5, 0), Vector(5, 5, 0), Vector(-5, -5, 0), Vector(5, -5, 0), Vector(0, 0, -1), nullptr);
    // The second and third corners are swapped, giving the opposite winding: clockwise once
    // mirrored, so it is culled and the grey stays.
    sprite.DrawQuad3D(Vector(15, 5, 0), Vector(15, -5, 0), Vector(25, 5, 0), Vector(25, -5, 0), Vector(0, 0, -1), nullptr);
    Vector kept = graphics->Project(Vector(0, 0, 0));
    Vector culled = graphics->Project(Vector(20, 0, 0));
    EXPECT_LT(culled.x, kept.x);  // the mirror put +x on the left
    Grab();
    ExpectColour(int(kept.x), int(kept.y), {0, 0, 0});
    ExpectColour(int(culled.x), int(culled.y), {128, 128, 128});
}

TEST_F(Graphics2DGlTest, TheScreenshotStepSavesThePresentedFrame) {
    platform::ScriptStep step;
    step.name = "screenshot";
    step.args = {"shot.png"};
    step.rest = "shot.png";
    platform::ScriptRunner runner;
    runner.SetSteps({step});
    // The step runs before anything is drawn, yet the file must show the rectangle: the capture
    // waits until Grab presents the frame.
    runner.RunDue(platform::CurrentSystem(), platform::CurrentSystem().GetTickCount());
    graphics->FillRect(0, 0, 400, 300, Color(0, 1, 0, 1));
    Grab();
    platform::DecodedImage shot;
    ASSERT_EQ(platform::LoadImageFile("shot.png", shot), platform::ImageResult::Ok);
    ASSERT_EQ(shot.width, 1024u);
    ASSERT_EQ(shot.height, 768u);
    // The rectangle covers 400 * 1.28 = 512 by 300 * 1.28 = 384 pixels, so (100, 100) is opaque
    // green while (1000, 700) keeps the clear black.
    EXPECT_EQ(shot.pixels[size_t(100) * 1024 + 100], 0xff00ff00u);
    EXPECT_EQ(shot.pixels[size_t(700) * 1024 + 1000], 0xff000000u);
}
