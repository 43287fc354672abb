/*
 * Runs a Graphics object against a backend that logs the device calls and keeps the state they
 * leave, so a test can compare the object's own fields with what really went out. Backend
 * configuration and stored settings have to be in place before Start, because initialization reads
 * them there. Tests of repeated calls note the length of the log, call again and count what was
 * added. Where a test needs a second run, it usually destroys the graphics object first and then
 * starts anew with a changed configuration.
 */
#include "GraphicsFixture.h"

#include "engine/core/MathHelper.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/ScreenVertex.h"
#include "world/view/Light.h"

#include <cmath>
#include <cstring>

using platform::CullMode;
using platform::PixelFormat;
using platform::RecordedKind;
using platform::RenderState;

namespace {

// The mark must be a log size taken earlier from the same backend. The difference is unsigned, so
// a mark larger than the log would wrap to a huge count instead of going negative.
size_t CallsSince(const platform::RecordingBackend& backend, size_t mark) { return backend.calls.size() - mark; }

}  // namespace

TEST_F(GraphicsFixture, InitializeLeavesTheLastTraceAndTheDefaultState) {
    Start();
    // An assertion rather than an expectation: after a failed initialization the fields read below
    // would say nothing useful, so the test stops here.
    ASSERT_FALSE(graphics->initializeFailed);
    EXPECT_STREQ(app->trace, "Graphics::Initialize(27)");
    EXPECT_TRUE(Boxes().empty());
    // Windowed on a 16-bit colour mode: the desktop format, one buffer, no vsync; D16 first.
    EXPECT_EQ(graphics->presentParameters, &graphics->windowedParameters);
    EXPECT_EQ(graphics->windowedParameters.backBufferFormat, PixelFormat::X8R8G8B8);
    EXPECT_EQ(graphics->windowedParameters.presentInterval, platform::PresentInterval::Default);
    EXPECT_EQ(graphics->windowedParameters.depthStencilFormat, PixelFormat::D16);
    // Only the fullscreen format follows the 16-bit colour mode; the windowed one above keeps the
    // desktop's 32-bit format.
    EXPECT_EQ(graphics->fullscreenParameters.backBufferFormat, PixelFormat::R5G6B5);
    EXPECT_EQ(graphics->fullscreenParameters.backBufferCount, 1u);
    EXPECT_EQ(graphics->fullscreenParameters.presentInterval, platform::PresentInterval::One);
    EXPECT_EQ(graphics->renderMode, Graphics::Mode3D);
    EXPECT_EQ(graphics->cullSetting, Graphics::CullCounterClockwise);
    EXPECT_TRUE(graphics->depthTest);
    EXPECT_TRUE(graphics->depthWrite);
    EXPECT_FALSE(graphics->blend);
    EXPECT_EQ(graphics->addressing, Graphics::AddressWrap);
    // Pick plane y = 0; level-of-detail bias 0 at quality 0.5.
    EXPECT_FLOAT_EQ(graphics->pickPlane.b, 1.0f);
    EXPECT_FLOAT_EQ(graphics->pickPlane.d, 0.0f);
    // Render and stage states are stored as 32-bit words, so a float state holds the bit pattern
    // of the float and has to be turned back before it is compared.
    EXPECT_FLOAT_EQ(platform::BitsFloat(backend->state.stageStates[0][uint32_t(platform::TextureStageState::MipMapLodBias)]),
                    0.0f);
}

TEST_F(GraphicsFixture, InitializeFailuresShowTheirBoxes) {
    noRenderSystem = true;
    Start();
    EXPECT_TRUE(graphics->initializeFailed);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].first, "OpenGL Error");
    EXPECT_EQ(Boxes()[0].second, "Failed: no OpenGL drawing system could be made");

    // The old object goes before the next Start. From here on the newest box is read with back(),
    // so boxes left by earlier runs do not matter.
    graphics.reset();
    noRenderSystem = false;
    backend->config.failDesktopMode = true;
    Start();
    EXPECT_TRUE(graphics->initializeFailed);
    EXPECT_EQ(Boxes().back().second, "Failed: the desktop's display mode could not be read");

    graphics.reset();
    backend->config.failDesktopMode = false;
    // Three failures use up the hardware, mixed and software attempts, so no device is left to
    // fall back to. With two failures the third attempt would still succeed.
    backend->config.failCreateDevice = 3;
    Start();
    EXPECT_TRUE(graphics->initializeFailed);
    EXPECT_EQ(Boxes().back().first, "Graphics::Initialize");
    EXPECT_EQ(Boxes().back().second, platform::RenderResultText(platform::RenderResult::NotAvailable));
}

TEST_F(GraphicsFixture, DeviceCreationFallsBackThroughTheVertexProcessingModes) {
    // The first two creations fail and the third succeeds. Failed attempts are logged too, which
    // is why three calls are expected for one working device.
    backend->config.failCreateDevice = 2;
    Start();
    EXPECT_FALSE(graphics->initializeFailed);
    auto creates = backend->Calls(RecordedKind::CreateDevice);
    ASSERT_EQ(creates.size(), 3u);
    EXPECT_EQ(creates[0]->id, uint32_t(platform::VertexProcessing::Hardware));
    EXPECT_EQ(creates[1]->id, uint32_t(platform::VertexProcessing::Mixed));
    EXPECT_EQ(creates[2]->id, uint32_t(platform::VertexProcessing::Software));
}

// One display mode list with the formats the survey must pick from it. When the list has no mode
// of a depth, the expected value is what the survey falls back to: R8G8B8 for 32 bits and R5G6B5
// for 16 bits.
struct ModeSurveyCase {
    const char* label;
    std::vector<platform::DisplayMode> modes;
    PixelFormat best32;
    PixelFormat best16;
};

// Joins the shared fixture with the parameter interface, so each case runs in a fresh fixture with
// its own backend configuration.
class ModeSurveyTest : public GraphicsFixture, public ::testing::WithParamInterface<ModeSurveyCase> {};

TEST_P(ModeSurveyTest, ChoosesTheBestFormatOfEachDepth) {
    const ModeSurveyCase& c = GetParam();
    // The modes must be set before Start, since the survey has already run when Start returns.
    backend->config.modes = c.modes;
    Start();
    EXPECT_EQ(graphics->best32Format, c.best32) << c.label;
    EXPECT_EQ(graphics->best16Format, c.best16) << c.label;
    EXPECT_TRUE(graphics->mode640x480) << c.label;
}

// R8G8B8 wins over A8R8G8B8 whether it comes first or last, so rank decides and not list order. In
// the 16-bit case X1R5G5B5 stands in the middle and beats both the A4R4G4B4 before it and the
// A1R5G5B5 after it, which rules out simply taking the first or the last entry.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeSurveyTest,
    ::testing::Values(
        ModeSurveyCase{"only X8R8G8B8",
                       {{640, 480, 60, PixelFormat::X8R8G8B8}, {800, 600, 60, PixelFormat::X8R8G8B8}},
                       PixelFormat::X8R8G8B8, PixelFormat::R5G6B5},
        ModeSurveyCase{"R8G8B8 listed first",
                       {{640, 480, 60, PixelFormat::R8G8B8}, {640, 480, 60, PixelFormat::A8R8G8B8}},
                       PixelFormat::R8G8B8, PixelFormat::R5G6B5},
        ModeSurveyCase{"R8G8B8 listed last",
                       {{640, 480, 60, PixelFormat::A8R8G8B8}, {1280, 1024, 60, PixelFormat::R8G8B8}},
                       PixelFormat::R8G8B8, PixelFormat::R5G6B5},
        ModeSurveyCase{"16-bit ranks",
                       {{640, 480, 60, PixelFormat::A4R4G4B4}, {640, 480, 60, PixelFormat::X1R5G5B5},
                        {640, 480, 60, PixelFormat::A1R5G5B5}},
                       PixelFormat::R8G8B8, PixelFormat::X1R5G5B5}));

// A display that lists only its own size still offers every smaller window, and only the
// colour depth it has.
TEST_F(GraphicsFixture, SizesThatFitTheDesktopAreOffered) {
    // The desktop entry gives no usable area here, so the sizes are measured against the full 1280
    // x 1024, which the largest window just fits.
    backend->config.desktop = {1280, 1024, 60, PixelFormat::X8R8G8B8};
    backend->config.modes = {{1280, 1024, 60, PixelFormat::X8R8G8B8}};
    Start();
    EXPECT_TRUE(graphics->mode640x480 && graphics->mode800x600 && graphics->mode1024x768 && graphics->mode1280x1024);
    EXPECT_TRUE(graphics->depth32Offered);
    // No 16-bit mode is listed, so that depth is not offered, although best16Format would still
    // hold its fallback.
    EXPECT_FALSE(graphics->depth16Offered);
}

// The sizes are window sizes: offered are those whose window, frame and all, fits the desktop
// less its panels, whatever sizes the display lists.
TEST_F(GraphicsFixture, WindowSizesThatFitTheDesktopsUsableAreaAreOffered) {
    // The last two numbers of a desktop are its usable width and height, compared directly with
    // the window size. With 1364 x 717, 800 x 600 fits, but 1024 x 768 fails on height because 768
    // is more than 717. The pair 1024 x 768 and 1024 x 767 pins the limit: an exact fit is
    // offered, one line less is not.
    const struct {
        const char* name;
        platform::DisplayMode desktop;
        bool offered[4];  // 640 x 480, 800 x 600, 1024 x 768, 1280 x 1024
    } cases[] = {
        {"1366 x 768 with a panel", {1366, 768, 60, PixelFormat::X8R8G8B8, 1364, 717}, {true, true, false, false}},
        {"1920 x 1080 with a panel", {1920, 1080, 60, PixelFormat::X8R8G8B8, 1918, 1028}, {true, true, true, true}},
        {"room for 1024 x 768 exactly", {1280, 800, 60, PixelFormat::X8R8G8B8, 1024, 768}, {true, true, true, false}},
        {"a line too few", {1280, 800, 60, PixelFormat::X8R8G8B8, 1024, 767}, {true, true, false, false}},
        {"the display tells no usable area", {1280, 1024, 60, PixelFormat::X8R8G8B8}, {true, true, true, true}},
    };
    // The trace adds the case name to a failure, and the index printed below tells which of the
    // four sizes was wrong.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->config.desktop = c.desktop;
        // The display lists every size; a listed size is offered only when its window fits.
        Start();
        const bool offered[] = {graphics->mode640x480, graphics->mode800x600, graphics->mode1024x768,
                                graphics->mode1280x1024};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(offered[i], c.offered[i]) << i;
    }
}

TEST_F(GraphicsFixture, UnreadableModesAreSkipped) {
    backend->config.modes = {{1280, 1024, 60, PixelFormat::X8R8G8B8}, {640, 480, 60, PixelFormat::R5G6B5}};
    // Index 0 is the only 32-bit mode. Once it cannot be read, just the 16-bit one remains, so the
    // 32-bit format stays at its fallback R8G8B8 and that depth is not offered.
    backend->config.unreadableModes = {0};
    Start();
    EXPECT_EQ(graphics->best32Format, PixelFormat::R8G8B8);
    EXPECT_FALSE(graphics->depth32Offered);
}

TEST_F(GraphicsFixture, DepthFormatFollowsTheOrderAndReportsStencil) {
    // D16, the usual first choice, is missing from the supported formats, so the search has to go
    // on to one that carries stencil bits.
    backend->config.depthFormats = {PixelFormat::D24S8, PixelFormat::D15S1};
    Start(true);
    EXPECT_EQ(graphics->fullscreenParameters.depthStencilFormat, PixelFormat::D24S8);
    EXPECT_TRUE(graphics->stencil);
    EXPECT_EQ(graphics->presentParameters, &graphics->fullscreenParameters);
    // Clears take the stencil with them.
    EXPECT_EQ(backend->Calls(RecordedKind::Clear).back()->id,
              uint32_t(platform::ClearTarget | platform::ClearZBuffer | platform::ClearStencil));

    graphics.reset();
    // With no depth format supported, initialization still goes through: the format becomes
    // Unknown and the stencil flag is off.
    backend->config.depthFormats = {};
    Start();
    EXPECT_EQ(graphics->windowedParameters.depthStencilFormat, PixelFormat::Unknown);
    EXPECT_FALSE(graphics->stencil);
}

TEST_F(GraphicsFixture, FormatNames) {
    EXPECT_STREQ(Graphics::FormatName(PixelFormat::X8R8G8B8), "D3DFMT_X8R8G8B8");
    EXPECT_STREQ(Graphics::FormatName(PixelFormat::A4L4), "D3DFMT_A4L4");
    // D16 is a depth format. The lookup has no name for it and returns a fixed text rather than
    // null, so the result can be printed without a check.
    EXPECT_STREQ(Graphics::FormatName(PixelFormat::D16), "(unknown)");
}

TEST_F(GraphicsFixture, Set2DModeSendsOnlyOnChange) {
    Start();
    // Brings the object into 2D mode first, so that the call after the mark is a pure repeat and
    // must send nothing.
    graphics->Set2DMode(false);
    const size_t mark = backend->calls.size();
    graphics->Set2DMode(false);
    EXPECT_EQ(CallsSince(*backend, mark), 0u);

    // Going through 3D mode makes the states differ from the 2D ones again. Without this step the
    // next Set2DMode would have nothing to send and the count of nine could not be seen.
    graphics->Set3DMode();
    size_t before2D = backend->calls.size();
    graphics->Set2DMode(false);
    // Depth test off, vertex format, cull none, specular, lighting, blend (two), fog, stencil.
    std::vector<RecordedKind> kinds;
    for (size_t i = before2D; i < backend->calls.size(); ++i) kinds.push_back(backend->calls[i].kind);
    // The exact count guards both ways: a state left out of the switch gives fewer calls, a
    // redundant one gives more.
    EXPECT_EQ(kinds.size(), 9u);
    EXPECT_EQ(backend->LastRenderState(RenderState::ZEnable), 0u);
    EXPECT_EQ(backend->LastRenderState(RenderState::CullMode), uint32_t(CullMode::None));
    EXPECT_EQ(backend->LastRenderState(RenderState::Lighting), 0u);
    EXPECT_EQ(backend->LastRenderState(RenderState::FogEnable), 0u);
    EXPECT_EQ(backend->state.vertexFormat, platform::kScreenVertexFormat);
}

TEST_F(GraphicsFixture, UnlitModeTurnsDepthOnAnd2DTurnsItOffAgain) {
    Start();
    graphics->Set2DMode(false);
    // Coming from 2D, where the depth test is off, the unlit mode has to switch it on itself, and
    // the cached value must follow or the return to 2D would skip sending the 0.
    graphics->Set3DUnlitMode();
    EXPECT_EQ(backend->LastRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(backend->state.vertexFormat, platform::kUnlitVertexFormat);
    graphics->Set2DMode(false);
    EXPECT_EQ(backend->LastRenderState(RenderState::ZEnable), 0u);
}

TEST_F(GraphicsFixture, CachedSettersSendOnlyDifferences) {
    Start();
    size_t mark = backend->calls.size();
    // These four values are the ones already in force after initialization, so the cache must
    // swallow all four calls.
    graphics->SetDepthWrite(true);
    graphics->SetCullSetting(Graphics::CullCounterClockwise);
    graphics->SetTextureWrap();
    graphics->SetPointFilter(false);
    EXPECT_EQ(CallsSince(*backend, mark), 0u);
    // One call changes both texture axes, so U and V are checked separately.
    graphics->SetTextureClamp();
    EXPECT_EQ(backend->state.stageStates[0][uint32_t(platform::TextureStageState::AddressU)],
              uint32_t(platform::TextureAddress::Clamp));
    EXPECT_EQ(backend->state.stageStates[0][uint32_t(platform::TextureStageState::AddressV)],
              uint32_t(platform::TextureAddress::Clamp));
    mark = backend->calls.size();
    graphics->SetTextureClamp();
    EXPECT_EQ(CallsSince(*backend, mark), 0u);
}

TEST_F(GraphicsFixture, MirrorSwapsCullingAndNegatesTheViewsFirstColumnAcrossARestore) {
    Start();
    LinkApp();
    app->mirrorOnReset = true;
    graphics->mirror = true;
    // Setting the mirror field alone sends nothing to the device; ApplyCullMode pushes the swapped
    // value. Mirroring reverses the winding of triangles on screen, so without the swap the wrong
    // faces would be dropped.
    graphics->ApplyCullMode();
    EXPECT_EQ(backend->LastRenderState(RenderState::CullMode), uint32_t(CullMode::Clockwise));
    float view[16];
    for (int i = 0; i < 16; ++i) view[i] = float(i + 1);
    graphics->SetView(view);
    // Points into the backend's live state and not at a copy, so the same pointer shows the newly
    // sent matrix after the restore further down.
    const float* sent = backend->state.transforms[uint32_t(platform::TransformKind::View)];
    // Elements 0, 4, 8 and 12 form the first column, so 1, 5, 9 and 13 go out as -1, -5, -9 and
    // -13 while the rest pass unchanged. This flips x in view space.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(sent[i], i % 4 == 0 ? -view[i] : view[i]) << i;

    // A cull setting of 2 goes out as counter-clockwise in mirror mode.
    graphics->SetCullSetting(Graphics::CullClockwise);
    EXPECT_EQ(backend->LastRenderState(RenderState::CullMode), uint32_t(CullMode::CounterClockwise));
    // Puts the setting back to counter-clockwise, so that the restore is expected to send
    // Clockwise, its mirrored form.
    graphics->SetCullSetting(Graphics::CullCounterClockwise);

    // The matrix is checked again after this to show that the column is negated once. Restoring
    // from an already negated copy would flip it back.
    graphics->RestoreDevice();
    EXPECT_EQ(app->deviceResets, 1);
    EXPECT_EQ(backend->LastRenderState(RenderState::CullMode), uint32_t(CullMode::Clockwise));
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(sent[i], i % 4 == 0 ? -view[i] : view[i]) << "restored " << i;
}

TEST_F(GraphicsFixture, ALostDeviceComesBackInTheStateItHadBefore) {
    Start();
    LinkApp();
    // A tilt about the x axis with cosine 0.8 and sine 0.6 plus a translation, so a restore that
    // fell back to an identity matrix would be noticed.
    float view[16] = {1, 0, 0, 0, 0, 0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 5, -20, 300, 1};
    graphics->SetView(view);
    graphics->SetProjection(12.0f, 4000.0f);
    Light light(graphics.get());
    light.slot = 2;
    // Entered in the table by hand at the index that matches light.slot; the restore has to bring
    // this light back along with the other states.
    graphics->lights[2] = &light;
    light.SetPosition(100, 200, 300);
    light.SetTarget(0, 0, 0);
    light.Enable(true);
    // What a board sets directly, with the kept copies.
    graphics->ambient = 0xff203040u;
    // This goes straight to the device and past the graphics object, so the fields set beside
    // these calls are all it has to rebuild the values from.
    graphics->device->SetRenderState(RenderState::Ambient, graphics->ambient);
    graphics->fogEnabled = true;
    graphics->fogColor = 0xff112233u;
    graphics->device->SetRenderState(RenderState::FogEnable, 1);
    graphics->device->SetRenderState(RenderState::FogColor, graphics->fogColor);
    graphics->SetFog(1000.0f, 3100.0f);
    // A full copy taken before the loss. The live state changes with the reset, so a reference
    // would compare the state with itself.
    const platform::RecordedState before = backend->state;

    backend->config.loseDeviceAtPresent = 1;
    ASSERT_EQ(graphics->device->Present(), platform::RenderResult::DeviceLost);
    // Resets the device itself instead of calling graphics->Reset, so that the bare state can be
    // seen before RestoreDevice does its work.
    ASSERT_EQ(graphics->device->Reset(*graphics->presentParameters), platform::RenderResult::Ok);
    EXPECT_NE(backend->state.Diff(before), "");  // the reset really dropped the states
    graphics->RestoreDevice();
    EXPECT_EQ(backend->state.Diff(before), "");
    EXPECT_FLOAT_EQ(graphics->nearPlane, 12.0f);
    EXPECT_FLOAT_EQ(graphics->farPlane, 4000.0f);
    // The light is a local and dies before the fixture's graphics object, so the table must not
    // keep a pointer to it.
    graphics->lights[2] = nullptr;
    light.slot = -1;
}

TEST_F(GraphicsFixture, SplitViewportHalvesTheWindow) {
    Start();
    // The first argument splits the height and the second the width: 0 keeps the full extent, -1
    // takes the first half and +1 the second. Here the 1024 x 768 window gives its right half,
    // starting at x 512.
    graphics->SetSplitViewport(0, +1);
    EXPECT_EQ(graphics->viewport.x, 512u);
    EXPECT_EQ(graphics->viewport.y, 0u);
    EXPECT_EQ(graphics->viewport.width, 512u);
    EXPECT_EQ(graphics->viewport.height, 768u);
    EXPECT_EQ(backend->state.viewport.x, 512u);
    EXPECT_EQ(backend->state.viewport.width, 512u);
    const float* p = backend->state.transforms[uint32_t(platform::TransformKind::Projection)];
    // p[5] / p[0] is the aspect ratio of the projection, which must follow the half viewport, 512
    // / 768, or the picture would be stretched.
    EXPECT_NEAR(p[5] / p[0], 512.0f / 768.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p[5], 1.0f / std::tan(RotationRadians(22.5f)));
    // With near 10 and far 5000, far / (far - near) is 5000 / 4990, about 1.002, and the offset in
    // p[14] is about -10.02. That maps the near plane to depth 0 and the far plane to depth 1.
    EXPECT_FLOAT_EQ(p[10], 5000.0f / 4990.0f);
    EXPECT_FLOAT_EQ(p[11], 1.0f);
    EXPECT_FLOAT_EQ(p[14], -10.0f * 5000.0f / 4990.0f);

    // Both axes split: the upper left quarter, 512 x 384 at the origin.
    graphics->SetSplitViewport(-1, -1);
    EXPECT_EQ(graphics->viewport.x, 0u);
    EXPECT_EQ(graphics->viewport.width, 512u);
    EXPECT_EQ(graphics->viewport.height, 384u);
    graphics->SetSplitViewport(+1, 0);
    EXPECT_EQ(graphics->viewport.y, 384u);
    EXPECT_EQ(graphics->viewport.width, 1024u);
}

TEST_F(GraphicsFixture, DepthBiasMovesBothPlanesAndBack) {
    Start();
    graphics->BeginDepthBias();
    // The bias adds 0.1 to both planes. Taking it off again in floats need not give the exact old
    // values, hence the tolerances below, wider for the larger number.
    EXPECT_FLOAT_EQ(graphics->nearPlane, 10.1f);
    EXPECT_FLOAT_EQ(graphics->farPlane, 5000.1f);
    graphics->EndDepthBias();
    EXPECT_NEAR(graphics->nearPlane, 10.0f, 1e-5f);
    EXPECT_NEAR(graphics->farPlane, 5000.0f, 1e-3f);
}

TEST_F(GraphicsFixture, FillRectDrawsByAlpha) {
    Start();
    // Alpha 0 would leave no mark on the screen, so nothing is drawn at all.
    graphics->FillRect(10, 20, 100, 50, Color(1, 0, 0, 0));
    EXPECT_EQ(backend->Count(RecordedKind::DrawUP), 0u);

    graphics->FillRect(10, 20, 100, 50, Color(1, 0, 0, 0.5f));
    ASSERT_EQ(backend->Count(RecordedKind::DrawUP), 1u);
    EXPECT_EQ(backend->LastRenderState(RenderState::AlphaBlendEnable), 1u);
    const platform::RecordedCall* draw = backend->Calls(RecordedKind::DrawUP).back();
    EXPECT_EQ(draw->id, uint32_t(platform::PrimitiveType::TriangleStrip));
    // The value is the primitive count: two triangles in a strip, which take the four vertices
    // whose bytes are checked next.
    EXPECT_EQ(draw->value, 2u);
    EXPECT_EQ(draw->texture, nullptr);
    ScreenVertex v[4];
    ASSERT_EQ(draw->vertices.size(), sizeof v);
    std::memcpy(v, draw->vertices.data(), sizeof v);
    // Coordinates are scaled by 1.28 on both axes in this window: 10 becomes 12.8 and 20 becomes
    // 25.6. The last vertex is the far corner, so position and size are added first: (10 + 100) *
    // 1.28.
    EXPECT_FLOAT_EQ(v[0].x, 12.8f);
    EXPECT_FLOAT_EQ(v[0].y, 25.6f);
    EXPECT_FLOAT_EQ(v[3].x, 110 * 1.28f);
    EXPECT_FLOAT_EQ(v[3].y, 70 * 1.28f);
    // Alpha comes first in the packed colour. 0.5 * 255 is 127.5, which is cut to 127, or 0x7f,
    // and not rounded up to 0x80.
    EXPECT_EQ(v[0].color, 0x7fff0000u);

    // Full alpha switches blending off again. Position and size are each truncated before they are
    // added: 10 + 100 gives 110, where truncating the sum 111.6 would give 111.
    graphics->FillRect(Rect(10.7f, 20.2f, 100.9f, 50.0f), Color(1, 0, 0, 1.0f));
    EXPECT_EQ(backend->LastRenderState(RenderState::AlphaBlendEnable), 0u);
    std::memcpy(v, backend->Calls(RecordedKind::DrawUP).back()->vertices.data(), sizeof v);
    EXPECT_FLOAT_EQ(v[3].x, 110 * 1.28f);  // the float rectangle is truncated
}

TEST_F(GraphicsFixture, FillTriangleRestoresTheCullModeAndSkipsAlphaZero) {
    Start();
    graphics->Set3DMode();
    // Noted in 3D mode, where culling is on, so that a triangle call leaving its own cull mode
    // behind would show.
    const uint32_t cull = backend->LastRenderState(RenderState::CullMode);
    size_t mark = backend->calls.size();
    graphics->FillTriangle(0, 0, 10, 0, 0, 10, Color(1, 1, 1, 0));
    // The early exit must come before any state change, so not even a cull or blend call may
    // appear in the log.
    EXPECT_EQ(CallsSince(*backend, mark), 0u);
    graphics->FillTriangle(0, 0, 10, 0, 0, 10, Color(1, 1, 1, 1));
    EXPECT_EQ(backend->Calls(RecordedKind::DrawUP).back()->id, uint32_t(platform::PrimitiveType::TriangleList));
    EXPECT_EQ(backend->LastRenderState(RenderState::CullMode), cull);
}

TEST_F(GraphicsFixture, FogUsesTableOrVertexFogByCapsAndSafeMode) {
    struct Case {
        bool table, w, z, vertex, safe;
        platform::FogMode tableMode, vertexMode;
        float start, end;
    };
    // Table fog with w takes the distances as they are. With z only, they are mapped to the depth
    // range between planes 10 and 5000: 1000 becomes 990 / 4990, about 0.198, and 3100 becomes
    // 3090 / 4990, about 0.619. Safe mode forces vertex fog even though the table is available,
    // and a missing table capability does the same.
    const Case cases[] = {
        {true, true, false, true, false, platform::FogMode::Linear, platform::FogMode::None, 1000.0f, 3100.0f},
        {true, false, true, true, false, platform::FogMode::Linear, platform::FogMode::None, (1000.0f - 10.0f) / 4990.0f,
         (3100.0f - 10.0f) / 4990.0f},
        {true, true, true, true, true, platform::FogMode::None, platform::FogMode::Linear, 1000.0f, 3100.0f},
        {false, false, false, true, false, platform::FogMode::None, platform::FogMode::Linear, 1000.0f, 3100.0f},
    };
    for (const Case& c : cases) {
        // A new backend for each case, so capabilities and states of the case before cannot leak
        // into this one.
        backend = std::make_shared<platform::RecordingBackend>();
        backend->config.caps.fogTable = c.table;
        backend->config.caps.wFog = c.w;
        backend->config.caps.zFog = c.z;
        backend->config.caps.fogVertex = c.vertex;
        Start();
        // Set after Start, because initialization gives this field its value from the settings and
        // would overwrite it.
        graphics->safeMode = c.safe;
        graphics->SetFog(1000.0f, 3100.0f);
        EXPECT_EQ(backend->LastRenderState(RenderState::FogTableMode), uint32_t(c.tableMode));
        EXPECT_EQ(backend->LastRenderState(RenderState::FogVertexMode), uint32_t(c.vertexMode));
        EXPECT_FLOAT_EQ(platform::BitsFloat(backend->LastRenderState(RenderState::FogStart)), c.start);
        EXPECT_FLOAT_EQ(platform::BitsFloat(backend->LastRenderState(RenderState::FogEnd)), c.end);
        EXPECT_EQ(backend->LastRenderState(RenderState::RangeFogEnable), 0u);
        graphics.reset();
    }
}

TEST_F(GraphicsFixture, FirstRunWritesTheThreeSettingsOnDestruction) {
    Start();
    EXPECT_EQ(graphics->colorMode, 1);
    EXPECT_FALSE(graphics->safeMode);
    EXPECT_FLOAT_EQ(graphics->textureQuality, 0.5f);
    // Starting alone must not write the defaults; the values appear only once the object is
    // destroyed.
    EXPECT_EQ(settings_->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", "ColorMode"), nullptr);
    graphics.reset();
    const auto* quality = settings_->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", "Texture Quality");
    const auto* color = settings_->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", "ColorMode");
    const auto* safe = settings_->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Tumblewick", "SafeMode");
    ASSERT_TRUE(quality && color && safe);
    // The quality is stored as the four raw bytes of a float, the two switches as one byte each.
    // The size is asserted first because the copy below reads four bytes.
    ASSERT_EQ(quality->bytes.size(), 4u);
    float q;
    std::memcpy(&q, quality->bytes.data(), 4);
    EXPECT_FLOAT_EQ(q, 0.5f);
    EXPECT_EQ(color->bytes, std::vector<uint8_t>{1});
    EXPECT_EQ(safe->bytes, std::vector<uint8_t>{0});
    EXPECT_EQ(color->type, platform::ValueType::Binary);
}

TEST_F(GraphicsFixture, StoredSettingsAreReadWithTheirRules) {
    const char* path = "SOFTWARE\\Quorvane\\Tumblewick";
    // Five bytes where a float takes four. The value is present but unreadable, which gives 0 and
    // not the 0.5 used when nothing is stored.
    const uint8_t longQuality[5] = {0, 0, 128, 63, 0};
    settings_->Put(platform::SettingsScope::User, path, "Texture Quality", platform::ValueType::Binary, longQuality, 5);
    const uint8_t colorTwo = 2, safeTwo = 2;
    settings_->Put(platform::SettingsScope::User, path, "ColorMode", platform::ValueType::Binary, &colorTwo, 1);
    settings_->Put(platform::SettingsScope::User, path, "SafeMode", platform::ValueType::Binary, &safeTwo, 1);
    Start();
    EXPECT_FLOAT_EQ(graphics->textureQuality, 0.0f);  // too long to read
    // The bias follows the quality: 0 gives -2, while the default 0.5 gives 0.
    EXPECT_FLOAT_EQ(platform::BitsFloat(backend->state.stageStates[0][uint32_t(platform::TextureStageState::MipMapLodBias)]),
                    -2.0f);
    // The same stored byte 2 is read by two rules, so it turns the colour mode off and safe mode
    // on. With the colour mode off, the chosen format is the 32-bit one.
    EXPECT_EQ(graphics->colorMode, 0);   // on only for a byte of 1
    EXPECT_TRUE(graphics->safeMode);     // on for any non-zero byte
    EXPECT_EQ(graphics->chosenFormat, graphics->best32Format);
}

TEST_F(GraphicsFixture, ResetRebuildsTheParametersAndAFailedResetEndsTheProgram) {
    Start();
    LinkApp();
    // Changes from windowed to fullscreen, so the pointer to the parameters in use has to move and
    // the new size must reach the device. The app is told once.
    graphics->Reset(nullptr, 800, 600, true);
    EXPECT_EQ(graphics->presentParameters, &graphics->fullscreenParameters);
    EXPECT_EQ(backend->Calls(RecordedKind::Reset).back()->parameters.backBufferWidth, 800u);
    EXPECT_EQ(app->deviceResets, 1);

    backend->config.failReset = 1;
    // A failed reset leaves by an exception that carries the exit code. The failure line inside
    // the block is reached only if Reset returns normally.
    try {
        graphics->Reset(nullptr, 640, 480, false);
        ADD_FAILURE() << "a failed reset must end the program";
    } catch (const platform::ExitRequest& exit) {
        EXPECT_NE(exit.code, 0);
    }
    EXPECT_EQ(Boxes().back().first, "Graphics::Reset");
}

TEST_F(GraphicsFixture, ScreenToPlaneAndProjectAgree) {
    Start();
    float view[16];
    // The eye looks at the origin, so the ray through the window's centre, 512 by 384, must meet
    // the pick plane y = 0 there.
    MatrixLookAtLH(view, Vector(0, 500, -500), Vector(0, 0, 0), Vector(0, 1, 0));
    graphics->SetView(view);
    const Vector hit = graphics->ScreenToPlane(512.0f, 384.0f);
    EXPECT_NEAR(hit.x, 0.0f, 1e-2f);
    EXPECT_NEAR(hit.y, 0.0f, 1e-2f);
    EXPECT_NEAR(hit.z, 0.0f, 0.5f);
    // The point lies on the plane, as it must for the round trip: ScreenToPlane can only return
    // points of the pick plane.
    const Vector screen = graphics->Project(Vector(100, 0, 50));
    const Vector back = graphics->ScreenToPlane(screen.x, screen.y);
    EXPECT_NEAR(back.x, 100.0f, 0.5f);
    EXPECT_NEAR(back.z, 50.0f, 0.5f);
}

// A buffer made where a freed one stood must still be bound: the cache knows buffers by serial.
TEST_F(GraphicsFixture, StreamSourceCacheNeverTakesANewBufferForAFreedOne) {
    Start();
    auto make = [&] {
        return graphics->device->CreateVertexBuffer(64, platform::UsageWriteOnly, platform::kMeshVertexFormat,
                                                    platform::Pool::Managed, nullptr);
    };
    // Both buffers are alive at once, so they are certainly two different objects.
    auto first = make();
    auto second = make();
    ASSERT_TRUE(first && second);
    const size_t before = backend->Calls(platform::RecordedKind::StreamSource).size();
    graphics->BindStreamSource(first.get(), 32);
    // Same buffer and same stride, so the second bind is dropped and the log grows by one, not
    // two.
    graphics->BindStreamSource(first.get(), 32);
    EXPECT_EQ(backend->Calls(platform::RecordedKind::StreamSource).size(), before + 1);
    // As if the second buffer had been handed the freed first one's address.
    graphics->streamSource = second.get();
    // Pointer and stride now both match the cached ones, so only the serial tells the buffers
    // apart. A cache that compared addresses would skip this bind and draw from the first buffer.
    graphics->BindStreamSource(second.get(), 32);
    EXPECT_EQ(backend->Calls(platform::RecordedKind::StreamSource).size(), before + 2);
}
