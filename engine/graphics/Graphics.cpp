/*
 * Creates the render device and keeps a copy of the state sent to it: modes, blending, textures,
 * transforms, viewport and fog. Initialize comes first; until a device exists, the drawing calls
 * do nothing. Several setters skip the device when the kept copy already matches, so code that
 * sends a state directly must keep that copy in step. After a reset, RestoreDevice runs Defaults
 * and then sends the kept matrices, lights and fog again. Changing the world, view or projection
 * also rebuilds the frustum. The 2D fills take logical units and scale them to window pixels.
 */
#include "engine/graphics/Graphics.h"

#include "engine/app/App.h"
#include "engine/core/MathHelper.h"
#include "engine/core/RegistryKey.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/ScreenVertex.h"
#include "engine/graphics/Texture.h"
#include "platform/system/System.h"
#include "world/view/Camera.h"
#include "world/view/Light.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <strings.h>

using platform::PixelFormat;
using platform::RenderResult;
using platform::RenderState;
using platform::TextureStageState;

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The index is one less than the number in the text: index 11 stores "Graphics::Initialize(12)".
// The text held by the App tells the last stage that was reached.
const char* const kInitializeTrace[] = {
    "Graphics::Initialize(1)",  "Graphics::Initialize(2)",  "Graphics::Initialize(3)",
    "Graphics::Initialize(4)",  "Graphics::Initialize(5)",  "Graphics::Initialize(6)",
    "Graphics::Initialize(7)",  "Graphics::Initialize(8)",  "Graphics::Initialize(9)",
    "Graphics::Initialize(10)", "Graphics::Initialize(11)", "Graphics::Initialize(12)",
    "Graphics::Initialize(13)", "Graphics::Initialize(14)", "Graphics::Initialize(15)",
    "Graphics::Initialize(16)", "Graphics::Initialize(17)", "Graphics::Initialize(18)",
    "Graphics::Initialize(19)", "Graphics::Initialize(20)", "Graphics::Initialize(21)",
    "Graphics::Initialize(22)", "Graphics::Initialize(23)", "Graphics::Initialize(24)",
    "Graphics::Initialize(25)", "Graphics::Initialize(26)", "Graphics::Initialize(27)",
};

const char* const kDefaultsTrace[] = {
    "Graphics::Defaults(1)",  "Graphics::Defaults(2)",  "Graphics::Defaults(3)",  "Graphics::Defaults(4)",
    "Graphics::Defaults(5)",  "Graphics::Defaults(6)",  "Graphics::Defaults(7)",  "Graphics::Defaults(8)",
    "Graphics::Defaults(9)",  "Graphics::Defaults(10)", "Graphics::Defaults(11)", "Graphics::Defaults(12)",
    "Graphics::Defaults(13)", "Graphics::Defaults(14)", "Graphics::Defaults(15)", "Graphics::Defaults(16)",
    "Graphics::Defaults(17)", "Graphics::Defaults(18)", "Graphics::Defaults(19)",
};

// How the adapter's formats rank for the back buffer, per colour depth.
struct FormatRank {
    PixelFormat format;
    int bits;
    int rank;
};

// Ranks are compared within one colour depth, so the 1000 of a 32-bit entry does not compete with
// the 1000 of a 16-bit one. A format that is missing here does not make its depth count as
// offered.
const FormatRank kFormatRanks[] = {
    {PixelFormat::R8G8B8, 32, 1000},   {PixelFormat::X8R8G8B8, 32, 900}, {PixelFormat::A8R8G8B8, 32, 800},
    {PixelFormat::R5G6B5, 16, 1000},   {PixelFormat::X1R5G5B5, 16, 900}, {PixelFormat::A1R5G5B5, 16, 800},
    {PixelFormat::A4R4G4B4, 16, 700},
};

// Ties a window size to the member that says whether it is offered, so that Initialize can fill
// the flags in one loop.
struct ModeFlag {
    uint32_t width, height;
    bool Graphics::*flag;
};

const ModeFlag kModeFlags[] = {
    {640, 480, &Graphics::mode640x480},
    {800, 600, &Graphics::mode800x600},
    {1024, 768, &Graphics::mode1024x768},
    {1280, 1024, &Graphics::mode1280x1024},
};

// Depth formats in the order they are tried, and whether each has stencil bits.
struct DepthChoice {
    PixelFormat format;
    bool stencil;
};

// The first match is used, so a format with stencil bits is reached just when none of the three
// without them fits.
const DepthChoice kDepthChoices[] = {
    {PixelFormat::D32, false},   {PixelFormat::D16, false},     {PixelFormat::D24X8, false},
    {PixelFormat::D24S8, true},  {PixelFormat::D24X4S4, true},  {PixelFormat::D15S1, true},
};

struct FormatText {
    PixelFormat format;
    const char* name;
};

const FormatText kFormatNames[] = {
    {PixelFormat::R8G8B8, "D3DFMT_R8G8B8"},       {PixelFormat::A8R8G8B8, "D3DFMT_A8R8G8B8"},
    {PixelFormat::X8R8G8B8, "D3DFMT_X8R8G8B8"},   {PixelFormat::R5G6B5, "D3DFMT_R5G6B5"},
    {PixelFormat::X1R5G5B5, "D3DFMT_X1R5G5B5"},   {PixelFormat::A1R5G5B5, "D3DFMT_A1R5G5B5"},
    {PixelFormat::A4R4G4B4, "D3DFMT_A4R4G4B4"},   {PixelFormat::R3G3B2, "D3DFMT_R3G3B2"},
    {PixelFormat::A8, "D3DFMT_A8"},               {PixelFormat::A8R3G3B2, "D3DFMT_A8R3G3B2"},
    {PixelFormat::X4R4G4B4, "D3DFMT_X4R4G4B4"},   {PixelFormat::A2B10G10R10, "D3DFMT_A2B10G10R10"},
    {PixelFormat::G16R16, "D3DFMT_G16R16"},       {PixelFormat::A8P8, "D3DFMT_A8P8"},
    {PixelFormat::P8, "D3DFMT_P8"},               {PixelFormat::L8, "D3DFMT_L8"},
    {PixelFormat::A8L8, "D3DFMT_A8L8"},           {PixelFormat::A4L4, "D3DFMT_A4L4"},
};

// The vertical field of view is 45 degrees.
constexpr float kHalfFieldOfViewDegrees = 22.5f;
// Moves both planes for decals drawn over coplanar surfaces.
constexpr float kDepthBias = 0.1f;
constexpr uint32_t kMaxErrorText = 254;  // the message buffer holds 255 characters

// Packs into alpha, red, green, blue order with alpha full; the masks keep one channel's bits out
// of the next.
uint32_t PackOpaque(float r, float g, float b) {
    return 0xff000000u | (Color::PackChannel(r) & 0xff) << 16 | (Color::PackChannel(g) & 0xff) << 8 |
           (Color::PackChannel(b) & 0xff);
}

std::string ErrorText(RenderResult result) {
    std::string text = platform::RenderResultText(result);
    if (text.size() > kMaxErrorText) text.resize(kMaxErrorText);
    return text;
}

}  // namespace

Graphics::Graphics(App* owner) : app(owner) {
    std::memcpy(world, kIdentity, sizeof world);
    std::memcpy(view, kIdentity, sizeof view);
    std::memcpy(projection, kIdentity, sizeof projection);
    identity.Identity();
    // The unknown values equal no real mode, so the first mode or addressing call is not mistaken
    // for a repeat and reaches the device.
    renderMode = ModeUnknown;
    addressing = AddressUnknown;
    blend = false;
    cullSetting = CullNone;
    // Made before there is a device, because the transform setters update the frustum whether or
    // not a device exists.
    frustum = std::make_unique<Frustum>(this);
}

// The device goes before the render system that made it. Saving the settings comes last and reads
// the App's registry key, so the App and its key must still exist here.
Graphics::~Graphics() {
    textureFolder = String();
    device.reset();
    renderSystem.reset();
    frustum.reset();
    SaveSettings();
}

void Graphics::Trace(const char* text) {
    if (app) app->trace = text;
}

// ---- device ---------------------------------------------------------------------------------

PixelFormat Graphics::DepthFormatFor(PixelFormat format, bool& hasStencil) const {
    // Tries the formats in table order and stops at the first match. When nothing matches, the
    // result is Unknown and hasStencil is false.
    for (const DepthChoice& choice : kDepthChoices) {
        if (renderSystem->CheckDepthStencilMatch(format, format, choice.format) == RenderResult::Ok) {
            hasStencil = choice.stencil;
            return choice.format;
        }
    }
    hasStencil = false;
    return PixelFormat::Unknown;
}

// Both parameter sets for the kept window and size, and the current set chosen by the
// full-screen flag.
void Graphics::BuildPresentParameters(bool traced) {
    // Initialize asks for the trace steps; Reset passes false and leaves the trace text alone.
    auto step = [this, traced](int index) {
        if (traced) Trace(kInitializeTrace[index]);
    };
    // Starts from default values, so nothing from an earlier size or mode stays in the set.
    windowedParameters = platform::PresentParameters{};
    windowedParameters.backBufferWidth = uint32_t(width);
    windowedParameters.backBufferHeight = uint32_t(height);
    // A window uses the desktop's own format; chosenFormat, and so the colour mode, matters for
    // full screen alone.
    windowedParameters.backBufferFormat = desktopMode.format;
    windowedParameters.backBufferCount = 0;
    windowedParameters.swapEffect = platform::SwapEffect::Discard;
    windowedParameters.window = window;
    windowedParameters.windowed = true;
    windowedParameters.autoDepthStencil = true;
    windowedParameters.refreshRate = 0;
    windowedParameters.presentInterval = platform::PresentInterval::Default;
    step(11);
    windowedParameters.depthStencilFormat = DepthFormatFor(desktopMode.format, windowedStencil);
    step(12);

    step(13);
    fullscreenParameters = platform::PresentParameters{};
    fullscreenParameters.backBufferWidth = uint32_t(width);
    fullscreenParameters.backBufferHeight = uint32_t(height);
    fullscreenParameters.backBufferFormat = chosenFormat;
    fullscreenParameters.backBufferCount = 1;
    fullscreenParameters.multiSample = 0;
    fullscreenParameters.swapEffect = platform::SwapEffect::Flip;
    fullscreenParameters.window = window;
    fullscreenParameters.windowed = false;
    fullscreenParameters.autoDepthStencil = true;
    fullscreenParameters.flags = 0;
    step(14);
    fullscreenParameters.depthStencilFormat = DepthFormatFor(chosenFormat, fullscreenStencil);
    step(15);
    fullscreenParameters.refreshRate = 0;
    fullscreenParameters.presentInterval = platform::PresentInterval::One;

    step(16);
    // Points at one of the two member sets, so ResetDevice can use the choice again without
    // building it anew. The stencil flag must follow the same choice, since Clear and the mode
    // setters go by it.
    presentParameters = fullscreen ? &fullscreenParameters : &windowedParameters;
    stencil = fullscreen ? fullscreenStencil : windowedStencil;
}

// Records the failure but does not stop anything: the caller must return afterwards. The text is
// kept even when reportFailures is off and no message box is shown.
void Graphics::FailInitialize(const char* caption, const std::string& text) {
    failureText = text;
    if (reportFailures) platform::CurrentSystem().ShowMessageBox(caption, text);
    initializeFailed = true;
}

// Goes from settings to render system, display modes, present parameters and device, and then to
// the first states. A failure on the way goes through FailInitialize and leaves the later steps
// undone, so device may stay null.
void Graphics::Initialize(void* windowHandle, int windowWidth, int windowHeight, bool isFullscreen) {
    Trace(kInitializeTrace[0]);
    window = windowHandle;
    width = windowWidth;
    height = windowHeight;
    fullscreen = isFullscreen;
    frameCounter = 0;

    Trace(kInitializeTrace[1]);
    // Must come before the format is chosen, as colorMode decides that; textureQuality and
    // safeMode are needed later by SendLodBias and SetFog.
    LoadSettings();

    Trace(kInitializeTrace[2]);
    renderSystem = platform::CreateRenderSystem();
    if (!renderSystem) {
        FailInitialize("OpenGL Error", "Failed: no OpenGL drawing system could be made");
        return;
    }

    Trace(kInitializeTrace[3]);
    if (renderSystem->GetDesktopMode(desktopMode) != RenderResult::Ok) {
        FailInitialize("OpenGL Error", "Failed: the desktop's display mode could not be read");
        return;
    }

    Trace(kInitializeTrace[4]);
    Trace(kInitializeTrace[5]);
    const uint32_t modeCount = renderSystem->ModeCount();

    Trace(kInitializeTrace[6]);
    // These stay in force for a depth that no listed mode offers.
    best32Format = PixelFormat::R8G8B8;
    best16Format = PixelFormat::R5G6B5;
    // The sizes are window sizes (full screen draws at the desktop's own): offered are those a
    // window can have with its frame on the desktop, clear of its panels, whatever the display
    // lists; the whole desktop where the display tells no more.
    const bool areaKnown = desktopMode.windowAreaWidth > 0 && desktopMode.windowAreaHeight > 0;
    // With a known window area of 1280 by 984 on a 1280 by 1024 desktop, 1024x768 is offered but
    // 1280x1024 is not.
    const uint32_t areaWidth = areaKnown ? desktopMode.windowAreaWidth : desktopMode.width;
    const uint32_t areaHeight = areaKnown ? desktopMode.windowAreaHeight : desktopMode.height;
    for (const ModeFlag& mode : kModeFlags)
        this->*mode.flag = mode.width <= areaWidth && mode.height <= areaHeight;
    depth16Offered = depth32Offered = false;

    Trace(kInitializeTrace[7]);
    // Starting at 0 lets the first listed format found replace the default; after that a strictly
    // higher rank is needed.
    int best32Rank = 0, best16Rank = 0;
    for (uint32_t i = 0; i < modeCount; ++i) {
        platform::DisplayMode mode;
        // A mode that cannot be read is skipped and the rest are still looked at.
        if (renderSystem->GetMode(i, mode) != RenderResult::Ok) continue;
        for (const FormatRank& rank : kFormatRanks) {
            if (rank.format != mode.format) continue;
            (rank.bits == 32 ? depth32Offered : depth16Offered) = true;
            int& bestRank = rank.bits == 32 ? best32Rank : best16Rank;
            PixelFormat& best = rank.bits == 32 ? best32Format : best16Format;
            if (rank.rank > bestRank) {
                bestRank = rank.rank;
                best = rank.format;
            }
        }
    }

    Trace(kInitializeTrace[8]);
    Trace(kInitializeTrace[9]);
    chosenFormat = colorMode != 0 ? best16Format : best32Format;

    Trace(kInitializeTrace[10]);
    // Traces indices 11 to 16 itself, which is why the next one here is 17.
    BuildPresentParameters(true);

    Trace(kInitializeTrace[17]);
    RenderResult result = RenderResult::Failed;
    // Vertex processing is tried in hardware, then mixed, then in software. Each attempt gets the
    // same result variable, so the text shown after a complete failure is for the last one.
    device = renderSystem->CreateDevice(window, platform::VertexProcessing::Hardware, *presentParameters, &result);
    Trace(kInitializeTrace[18]);
    if (!device)
        device = renderSystem->CreateDevice(window, platform::VertexProcessing::Mixed, *presentParameters, &result);
    if (!device)
        device = renderSystem->CreateDevice(window, platform::VertexProcessing::Software, *presentParameters, &result);
    if (!device) {
        FailInitialize("Graphics::Initialize", ErrorText(result));
        return;
    }

    Trace(kInitializeTrace[19]);
    Clear(0.0f, 0.0f, 0.0f);
    Trace(kInitializeTrace[20]);
    caps = renderSystem->Caps();
    Trace(kInitializeTrace[21]);
    // Zero for both means the whole window. It must come before SetProjection, which takes its
    // aspect ratio from the viewport size kept here.
    SetSplitViewport(0, 0);
    Trace(kInitializeTrace[22]);
    SetProjection(10.0f, 5000.0f);
    Trace(kInitializeTrace[23]);
    // The three points lie at height 0, so picking starts with the plane y = 0.
    pickPlane = PlaneFromPoints(Vector(0, 0, 0), Vector(0, 0, 1), Vector(1, 0, 1));
    Trace(kInitializeTrace[24]);
    Defaults();
    Trace(kInitializeTrace[25]);
    SendLodBias();
    Trace(kInitializeTrace[26]);
}

// The window and size are kept even without a device.
void Graphics::Reset(void* windowHandle, int windowWidth, int windowHeight, bool isFullscreen) {
    window = windowHandle;
    width = windowWidth;
    height = windowHeight;
    fullscreen = isFullscreen;
    if (!device || !renderSystem) return;
    // Worked out again because colorMode may have changed since the last time; the best formats
    // found by Initialize are still used.
    chosenFormat = colorMode != 0 ? best16Format : best32Format;
    BuildPresentParameters(false);
    RenderResult result = device->Reset(*presentParameters);
    if (result != RenderResult::Ok) {
        platform::CurrentSystem().ShowMessageBox("Graphics::Reset", ErrorText(result));
        // A failed reset leaves nothing to draw with; the exit says it failed.
        platform::CurrentSystem().Exit(App::kFatalExitCode);
    }
    RestoreDevice();
}

// Uses the parameter set already pointed at, so it suits a reset with no change of window, size or
// colour mode.
void Graphics::ResetDevice() {
    if (!device) return;
    device->Reset(*presentParameters);
    RestoreDevice();
}

// Defaults must come first: it puts an identity world on the device and resets the render states,
// and what is sent afterwards replaces those values with the kept ones. The App is told last, when
// the device is ready to use again.
void Graphics::RestoreDevice() {
    if (!device) return;
    Defaults();
    // The kept view already carries the mirror negation.
    device->SetTransform(platform::TransformKind::View, view);
    frustum->Update();
    device->SetTransform(platform::TransformKind::Projection, projection);
    frustum->Update();
    device->SetTransform(platform::TransformKind::World, world);
    frustum->Update();
    for (Light* light : lights)
        if (light) light->Apply();
    device->SetRenderState(RenderState::Ambient, ambient);
    device->SetRenderState(RenderState::FogEnable, fogEnabled);
    SetFog(fogStart, fogEnd);
    device->SetRenderState(RenderState::FogColor, fogColor);
    if (app) {
        app->RefreshLogicalResolution();
        app->OnDeviceReset();
    }
}

// Maps textureQuality linearly: 0 gives a bias of -2, 0.5 gives 0 and 1 gives 2. The state takes a
// 32-bit integer, so the float's bits are passed. It needs a device and does not check for one.
void Graphics::SendLodBias() {
    device->SetTextureStageState(0, TextureStageState::MipMapLodBias, platform::FloatBits(textureQuality * 4.0f - 2.0f));
    ++stateChanges;
}

// Brings the device and the kept copies to a known start. Most states are sent directly and not
// through the setters, because a setter would skip a value its copy already holds, even when a
// reset device no longer has it.
void Graphics::Defaults() {
    if (!device) return;
    Trace(kDefaultsTrace[0]);
    device->SetRenderState(RenderState::DitherEnable, 1);
    device->SetRenderState(RenderState::ShadeMode, uint32_t(platform::ShadeMode::Gouraud));
    device->SetRenderState(RenderState::Clipping, 1);
    Trace(kDefaultsTrace[1]);
    dynamicMeshVertices = false;
    Trace(kDefaultsTrace[2]);
    // Cleared before the culling is sent, because CullModeFor swaps the direction while mirror is
    // set.
    mirror = false;
    ApplyCullMode();
    Trace(kDefaultsTrace[3]);
    device->SetRenderState(RenderState::FillMode, uint32_t(platform::FillMode::Solid));
    Trace(kDefaultsTrace[4]);
    SendLodBias();
    Trace(kDefaultsTrace[5]);
    device->SetRenderState(RenderState::SpecularMaterialSource, uint32_t(platform::MaterialSource::Material));
    Trace(kDefaultsTrace[6]);
    device->SetRenderState(RenderState::CullMode, uint32_t(CullModeFor(CullCounterClockwise)));
    cullSetting = CullCounterClockwise;
    Trace(kDefaultsTrace[7]);
    device->SetTextureStageState(0, TextureStageState::MagFilter, uint32_t(platform::TextureFilter::Linear));
    device->SetTextureStageState(0, TextureStageState::MinFilter, uint32_t(platform::TextureFilter::Linear));
    pointFilter = false;
    Trace(kDefaultsTrace[8]);
    device->SetRenderState(RenderState::SrcBlend, uint32_t(platform::Blend::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, uint32_t(platform::Blend::InvSrcAlpha));
    device->SetTextureStageState(0, TextureStageState::AlphaArg1,
                                 platform::TextureArgTexture | platform::TextureArgAlphaReplicate);
    device->SetTextureStageState(0, TextureStageState::AlphaArg2, platform::TextureArgDiffuse);
    Trace(kDefaultsTrace[9]);
    // Makes Set3DMode below send its whole set of states instead of returning early.
    renderMode = ModeUnknown;
    overrideMaterial = nullptr;
    tint = false;
    Trace(kDefaultsTrace[10]);
    if (blend) {
        blend = false;
        SendBlendStates();
    }
    Trace(kDefaultsTrace[11]);
    Set3DMode();
    Trace(kDefaultsTrace[12]);
    // Read back from the device, whose viewport may differ from the kept one after a reset.
    viewport = device->GetViewport();
    Trace(kDefaultsTrace[13]);
    if (addressing != AddressWrap) {
        device->SetTextureStageState(0, TextureStageState::AddressU, uint32_t(platform::TextureAddress::Wrap));
        device->SetTextureStageState(0, TextureStageState::AddressV, uint32_t(platform::TextureAddress::Wrap));
        addressing = AddressWrap;
        ++stateChanges;
    }
    Trace(kDefaultsTrace[14]);
    Trace(kDefaultsTrace[15]);
    // Just the device gets the identity; the member world keeps its matrix, which RestoreDevice
    // sends afterwards.
    device->SetTransform(platform::TransformKind::World, kIdentity);
    Trace(kDefaultsTrace[16]);
    device->SetRenderState(RenderState::ZEnable, 1);
    depthTest = true;
    ++stateChanges;
    Trace(kDefaultsTrace[17]);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    depthWrite = true;
    ++stateChanges;
    Trace(kDefaultsTrace[18]);
    // Sent without comparing, so the device and the blend flag agree whatever was there before.
    blend = false;
    SendBlendStates();
    Trace("Graphics::Defaults(ok)");
}

// Without an App, a key or a successful Open, the members keep the values they had. A value that
// is missing is also left alone, but one that exists and cannot be read counts as zero.
void Graphics::LoadSettings() {
    RegistryKey* key = app ? app->registryKey : nullptr;
    if (!key || !key->Open()) return;
    if (key->ValueExists("Texture Quality")) {
        float quality = 0.0f;
        if (!key->QueryValue("Texture Quality", &quality, sizeof quality)) quality = 0.0f;
        textureQuality = quality;
    }
    if (key->ValueExists("ColorMode")) {
        uint8_t value = 0;
        if (!key->QueryValue("ColorMode", &value, 1)) value = 0;
        // A stored byte other than 1 is read as mode 0, so colorMode leaves here as 0 or 1.
        colorMode = value == 1 ? 1 : 0;
    }
    if (key->ValueExists("SafeMode")) {
        uint8_t value = 0;
        if (!key->QueryValue("SafeMode", &value, 1)) value = 0;
        safeMode = value != 0;
    }
    key->Close();
}

// Writes the same sizes that LoadSettings reads: the raw float for the quality and one byte for
// each of the others. Changing one side means changing the other.
void Graphics::SaveSettings() {
    RegistryKey* key = app ? app->registryKey : nullptr;
    if (!key || !key->Open()) return;
    key->SetBinary("Texture Quality", &textureQuality, sizeof textureQuality);
    const uint8_t color = colorMode == 1 ? 1 : 0;
    key->SetBinary("ColorMode", &color, 1);
    const uint8_t safe = safeMode ? 1 : 0;
    key->SetBinary("SafeMode", &safe, 1);
    key->Close();
}

// Null empties the folder.
void Graphics::SetTextureFolder(const char* folder) {
    textureFolder = String();
    if (folder) textureFolder.Assign(folder);
}

// The text returned is a constant, so the caller must not free it.
const char* Graphics::FormatName(PixelFormat format) {
    for (const FormatText& entry : kFormatNames)
        if (entry.format == format) return entry.name;
    return "(unknown)";
}

// ---- render modes and caches ----------------------------------------------------------------

platform::CullMode Graphics::CullModeFor(int setting) const {
    // Mirroring reverses the winding of the triangles on screen, so the two directions trade
    // places; otherwise the wrong faces would be dropped.
    if (setting == CullClockwise) return mirror ? platform::CullMode::CounterClockwise : platform::CullMode::Clockwise;
    if (setting == CullCounterClockwise)
        return mirror ? platform::CullMode::Clockwise : platform::CullMode::CounterClockwise;
    return platform::CullMode::None;
}

// With blending on, the texture's alpha is multiplied by the diffuse alpha; with it off, the first
// argument, the texture's alpha, is used alone. Callers check for the device.
void Graphics::SendBlendStates() {
    device->SetRenderState(RenderState::AlphaBlendEnable, blend ? 1 : 0);
    device->SetTextureStageState(0, TextureStageState::AlphaOp,
                                 uint32_t(blend ? platform::TextureOp::Modulate : platform::TextureOp::SelectArg1));
    ++stateChanges;
}

// Without a device the flag is not changed either, so the copy does not claim a state that was not
// sent. The depth, culling, filter and addressing setters work the same way.
void Graphics::SetBlend(bool on) {
    if (blend == on || !device) return;
    blend = on;
    SendBlendStates();
}

void Graphics::SetDepthTest(bool on) {
    if (depthTest == on || !device) return;
    depthTest = on;
    device->SetRenderState(RenderState::ZEnable, on ? 1 : 0);
    ++stateChanges;
}

void Graphics::SetDepthWrite(bool on) {
    if (depthWrite == on || !device) return;
    depthWrite = on;
    device->SetRenderState(RenderState::ZWriteEnable, on ? 1 : 0);
    ++stateChanges;
}

// Compares the wanted setting, not the direction on the device; when mirror changes instead,
// ApplyCullMode is the way to send it.
void Graphics::SetCullSetting(int setting) {
    if (cullSetting == setting || !device) return;
    cullSetting = setting;
    device->SetRenderState(RenderState::CullMode, uint32_t(CullModeFor(setting)));
    ++stateChanges;
}

void Graphics::SetPointFilter(bool on) {
    if (pointFilter == on || !device) return;
    pointFilter = on;
    const auto filter = uint32_t(on ? platform::TextureFilter::Point : platform::TextureFilter::Linear);
    device->SetTextureStageState(0, TextureStageState::MagFilter, filter);
    device->SetTextureStageState(0, TextureStageState::MinFilter, filter);
    ++stateChanges;
}

void Graphics::SetAddressing(int mode) {
    if (addressing == mode || !device) return;
    static const platform::TextureAddress kAddress[] = {platform::TextureAddress::Wrap, platform::TextureAddress::Mirror,
                                                        platform::TextureAddress::Clamp};
    // The mode is used as an index into the table above, so it is checked first; AddressWrap must
    // be 0 and the others must follow in the table's order.
    if (mode < AddressWrap || mode > AddressClamp) return;
    addressing = mode;
    device->SetTextureStageState(0, TextureStageState::AddressU, uint32_t(kAddress[mode]));
    device->SetTextureStageState(0, TextureStageState::AddressV, uint32_t(kAddress[mode]));
    ++stateChanges;
}

// Sends without comparing, for when mirror has changed but cullSetting has not and SetCullSetting
// would return early.
void Graphics::ApplyCullMode() {
    if (!device) return;
    device->SetRenderState(RenderState::CullMode, uint32_t(CullModeFor(cullSetting)));
}

void Graphics::Set2DMode(bool depth) {
    if (!device) return;
    // Comes before the early return because depth testing may differ from one 2D draw to the next
    // while the mode stays the same.
    SetDepthTest(depth);
    if (renderMode == Mode2D) return;
    renderMode = Mode2D;
    device->SetVertexFormat(platform::kScreenVertexFormat);
    // cullSetting is left alone, so Set3DMode can bring the scene's culling back. The fog below is
    // likewise turned off on the device while fogEnabled keeps its value.
    device->SetRenderState(RenderState::CullMode, uint32_t(platform::CullMode::None));
    device->SetRenderState(RenderState::SpecularEnable, 0);
    device->SetRenderState(RenderState::Lighting, 0);
    SendBlendStates();
    device->SetRenderState(RenderState::FogEnable, 0);
    device->SetRenderState(RenderState::StencilEnable, stencil ? 1 : 0);
}

void Graphics::Set3DMode() {
    if (!device) return;
    // Comes before the early return so that depth testing is on even when the mode is already 3D
    // but something turned it off.
    SetDepthTest(true);
    if (renderMode == Mode3D) return;
    renderMode = Mode3D;
    device->SetVertexFormat(platform::kMeshVertexFormat);
    // Set2DMode switches off culling, lighting and fog on the device; these calls bring them back
    // from the kept settings.
    device->SetRenderState(RenderState::CullMode, uint32_t(CullModeFor(cullSetting)));
    device->SetRenderState(RenderState::SpecularEnable, 1);
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::Lighting, 1);
    SendBlendStates();
    device->SetRenderState(RenderState::FogEnable, fogEnabled ? 1 : 0);
    device->SetRenderState(RenderState::StencilEnable, stencil ? 1 : 0);
    // With the stencil on, a pixel that is drawn writes the StencilRef value into it. SetMaterial
    // sets that to 1 for materials with the stencil flag and 0 for others, so later pixels in
    // front replace earlier marks.
    device->SetRenderState(RenderState::StencilFunc, uint32_t(platform::CompareFunc::Always));
    device->SetRenderState(RenderState::StencilPass, uint32_t(platform::StencilOp::Replace));
}

void Graphics::Set3DUnlitMode() {
    // Unlike in the other two modes, the return comes before the depth test is set, so a change
    // made while in this mode stays.
    if (!device || renderMode == Mode3DUnlit) return;
    renderMode = Mode3DUnlit;
    device->SetVertexFormat(platform::kUnlitVertexFormat);
    // Culls counter-clockwise whatever cullSetting holds, but still turns with mirror.
    device->SetRenderState(RenderState::CullMode, uint32_t(CullModeFor(CullCounterClockwise)));
    device->SetRenderState(RenderState::SpecularEnable, 0);
    SetDepthTest(true);
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::FogEnable, fogEnabled ? 1 : 0);
    SendBlendStates();
}

// ---- materials and textures -------------------------------------------------------------------

void Graphics::BindStreamSource(platform::DeviceVertexBuffer* buffer, uint32_t stride) {
    // The address alone is not enough: a new buffer can get the address of a freed one, so the
    // serial must match as well. A null buffer is sent without comparing.
    if (!device || (streamSource == buffer && buffer && streamSerial == buffer->serial))
        return;
    device->SetStreamSource(buffer, stride);
    streamSource = buffer;
    streamSerial = buffer ? buffer->serial : 0;
}

// Picks the material in two steps: overrideMaterial, when set, replaces the given one, and the
// tint is then applied to the result. The texture, blending, filters and stencil reference follow
// from that final material.
void Graphics::SetMaterial(const Material& given) {
    const Material* material = overrideMaterial ? overrideMaterial : &given;
    // Owns the tinted copy until the method returns, so nothing may keep a pointer to it;
    // currentMaterial takes a copy of the value.
    std::unique_ptr<Material> tinted;
    if (tint) {
        tinted.reset(material->Tinted(tintColor));
        material = tinted.get();
    }
    if (!device) {
        currentMaterial = *material;
        return;
    }
    ++stateChanges;
    if (Texture* texture = material->texture) {
        // Either one is enough: a texture with alpha blends even on an opaque material, and a
        // translucent material blends even with an opaque texture.
        SetBlend(texture->alpha || material->translucent);
        device->SetTexture(0, texture->deviceTexture);
        SetPointFilter(texture->pointFilter);
        // Filtering between mip levels is turned on just for a texture with its own mip chain.
        device->SetTextureStageState(0, TextureStageState::MipFilter,
                                     uint32_t(texture->ownMipChain ? platform::TextureFilter::Linear
                                                                   : platform::TextureFilter::None));
    } else {
        device->SetTextureStageState(0, TextureStageState::MipFilter, uint32_t(platform::TextureFilter::None));
        SetBlend(material->translucent);
        device->SetTexture(0, nullptr);
    }
    device->SetMaterial(material->desc);
    device->SetRenderState(RenderState::StencilRef, material->stencil ? 1 : 0);
    currentMaterial = *material;
}

// Binds a texture without a material: currentMaterial and the mip filter stay as SetMaterial left
// them. Null goes to ClearTexture.
void Graphics::SetTexture(Texture* texture) {
    if (!texture) {
        ClearTexture();
        return;
    }
    if (!device) return;
    SetBlend(texture->alpha);
    SetPointFilter(texture->pointFilter);
    device->SetTexture(0, texture->deviceTexture);
    device->SetRenderState(RenderState::StencilRef, 0);
}

void Graphics::ClearTexture() {
    if (!device) return;
    // With no texture there is no alpha to blend by, so blending goes off as well.
    SetBlend(false);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::StencilRef, 0);
}

// Takes effect at the next SetMaterial and stays for those after it, until the tint flag is
// cleared, as Defaults and the end of Font::Draw3D do.
void Graphics::SetTint(float r, float g, float b, float a) {
    tint = true;
    tintColor = Color(r, g, b, a);
}

void Graphics::SetTintAlpha(float a) { SetTint(1.0f, 1.0f, 1.0f, a); }

// Compares names without regard to case and returns the first match; null is looked up as an empty
// name. It adds no reference, so a caller that keeps the texture must do that itself, as
// LoadTexture does.
Texture* Graphics::FindTexture(const char* name) const {
    if (!name) name = "";
    for (int i = 0; i < textures.Count(); ++i) {
        Texture* texture = static_cast<Texture*>(textures.Get(i));
        if (strcasecmp(texture->name.Text(), name) == 0) return texture;
    }
    return nullptr;
}

// When sharing finds a match, the reference added here is one the caller must release. Otherwise a
// new texture is made, even if the name is already loaded. It is listed in both cases, so a later
// shared load can find one that was loaded unshared.
Texture* Graphics::LoadTexture(const char* name, bool share) {
    if (!name) name = "";
    if (share) {
        if (Texture* texture = FindTexture(name)) {
            ++texture->referenceCount;
            return texture;
        }
    }
    Texture* texture = new Texture(this, name);
    textures.Add(texture);
    return texture;
}

// ---- transforms, viewport, picking ----------------------------------------------------------

void Graphics::SetWorld(const Matrix* matrix) {
    // Null stands for the identity matrix.
    const float* values = matrix ? matrix->m : identity.m;
    std::memcpy(world, values, sizeof world);
    if (device) device->SetTransform(platform::TransformKind::World, world);
    // The planes are built from the world matrix too, so they are in the coordinates of the object
    // about to be drawn and must follow each change.
    frustum->Update();
}

void Graphics::SetView(const float* matrix) {
    std::memcpy(view, matrix, sizeof view);
    // Negates the column that produces the view-space x, so a point at x = 3 lands at -3 and the
    // picture is flipped left to right. mirror must be set before this call; changing it later
    // needs another SetView and ApplyCullMode.
    if (mirror) {
        view[0] = -view[0];
        view[4] = -view[4];
        view[8] = -view[8];
        view[12] = -view[12];
    }
    if (device) device->SetTransform(platform::TransformKind::View, view);
    frustum->Update();
}

// The view matrix is copied now, so a camera that moves must be set again. The pointer is kept as
// well, while null leaves the old camera in place.
void Graphics::SetCamera(Camera* newCamera) {
    if (!newCamera) return;
    SetView(newCamera->view.m);
    camera = newCamera;
}

// Builds a left-handed perspective matrix that takes depth nearDistance to 0 and farDistance to 1.
// The two must differ, and the near one should be above 0. The viewport size must be set first:
// 800 by 600 gives an aspect of 1.333, so projection[5] is 2.414 and projection[0] is 1.811.
void Graphics::SetProjection(float nearDistance, float farDistance) {
    nearPlane = nearDistance;
    farPlane = farDistance;
    const float cot = 1.0f / std::tan(RotationRadians(kHalfFieldOfViewDegrees));
    // An empty viewport height would divide by zero, so the aspect falls back to 1.
    const float aspect = viewportHeight != 0.0f ? viewportWidth / viewportHeight : 1.0f;
    std::memset(projection, 0, sizeof projection);
    projection[0] = cot / aspect;
    projection[5] = cot;
    projection[10] = farDistance / (farDistance - nearDistance);
    // Copies the view-space depth into w, which the later division uses for the perspective.
    projection[11] = 1.0f;
    projection[14] = -nearDistance * farDistance / (farDistance - nearDistance);
    if (device) device->SetTransform(platform::TransformKind::Projection, projection);
    frustum->Update();
}

// Moving the planes out gives the same point a smaller depth. With planes 10 and 5000, a point 100
// away goes from about 0.9018 to 0.9008 and so lies in front of the surface it shares.
void Graphics::BeginDepthBias() { SetProjection(nearPlane + kDepthBias, farPlane + kDepthBias); }

// Undoes one BeginDepthBias by subtracting from the kept planes, so the calls must come in pairs
// and SetProjection must not be called with other planes in between.
void Graphics::EndDepthBias() { SetProjection(nearPlane - kDepthBias, farPlane - kDepthBias); }

// Zero means the full extent, a negative value the first half and a positive one the second. With
// an 800 by 600 window, row 0 and column 1 give x 400, width 400 and height 600. The size comes
// from the App when there is one.
void Graphics::SetSplitViewport(int row, int column) {
    const int windowWidth = app ? app->windowWidth : width;
    const int windowHeight = app ? app->windowHeight : height;
    int x = 0, y = 0, w = windowWidth, h = windowHeight;
    if (column != 0) {
        w = windowWidth / 2;
        x = column > 0 ? w : 0;
    }
    if (row != 0) {
        h = windowHeight / 2;
        y = row > 0 ? h : 0;
    }
    viewportX = x;
    viewportY = y;
    viewportWidth = float(w);
    viewportHeight = float(h);
    // The viewport members must be set before this, as the aspect ratio is taken from them; half a
    // window needs a different projection from a whole one.
    SetProjection(nearPlane, farPlane);
    if (device) {
        // Starts from the device's viewport so that its depth range is kept.
        platform::Viewport next = device->GetViewport();
        next.x = uint32_t(x);
        next.y = uint32_t(y);
        next.width = uint32_t(viewportWidth);
        next.height = uint32_t(viewportHeight);
        device->SetViewport(next);
        viewport = next;
    }
    // The world goes back to identity, so an object's matrix must be set after the viewport, not
    // before.
    SetWorld(nullptr);
}

void Graphics::SetPickPlane(const Vector& a, const Vector& b, const Vector& c) { pickPlane = PlaneFromPoints(a, b, c); }

namespace {
ScreenViewport ToScreenViewport(const platform::Viewport& viewport) {
    ScreenViewport out;
    out.x = float(viewport.x);
    out.y = float(viewport.y);
    out.width = float(viewport.width);
    out.height = float(viewport.height);
    out.minZ = viewport.minZ;
    out.maxZ = viewport.maxZ;
    return out;
}
}  // namespace

// Unprojects the pixel at depth 0 and at depth 1 and cuts the line between the two with pickPlane.
// The world matrix takes part, so the result and the plane are in the coordinates of the current
// world transform. The pixel is in window units, not logical ones.
Vector Graphics::ScreenToPlane(float x, float y) const {
    const ScreenViewport screen = ToScreenViewport(viewport);
    const Vector nearPoint = Vec3Unproject(Vector(x, y, 0.0f), screen, projection, view, world);
    const Vector farPoint = Vec3Unproject(Vector(x, y, 1.0f), screen, projection, view, world);
    Vector hit;
    PlaneIntersectLine(hit, pickPlane, nearPoint, farPoint);
    return hit;
}

// Goes the other way from ScreenToPlane: a point in the current world transform's coordinates
// becomes a window position and depth.
Vector Graphics::Project(const Vector& point) const {
    return Vec3Project(point, ToScreenViewport(viewport), projection, view, world);
}

bool Graphics::ScreenRectOfBox(const Vector& low, const Vector& high, platform::PixelRect& out) const {
    if (!device) return false;
    float worldMatrix[16], viewMatrix[16], projectionMatrix[16], toClip[16];
    // Read from the device and not from the members, so the result fits what would be drawn now,
    // even where the two differ, as after Defaults sends its identity world.
    device->GetTransform(platform::TransformKind::World, worldMatrix);
    device->GetTransform(platform::TransformKind::View, viewMatrix);
    device->GetTransform(platform::TransformKind::Projection, projectionMatrix);
    MatrixMultiply(toClip, worldMatrix, viewMatrix);
    MatrixMultiply(toClip, toClip, projectionMatrix);
    const platform::Viewport port = device->GetViewport();
    // A projection maps the box into the hull of its corners' pictures while all of it lies in
    // front of the eye (w > 0 at every corner, so everywhere in it).
    constexpr float kLeastW = 1e-3f;
    // The limits start at opposite extremes, so the first corner replaces all four.
    float left = std::numeric_limits<float>::max(), top = left;
    float right = -left, bottom = -left;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number choose low or high per axis: corner 5, binary 101,
        // takes high x, low y and high z.
        const float p[3] = {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
        float clip[4];
        for (int k = 0; k < 4; ++k)
            clip[k] = p[0] * toClip[k] + p[1] * toClip[4 + k] + p[2] * toClip[8 + k] + toClip[12 + k];
        // Written as a negated comparison so that a w that is not a number fails too. On false,
        // out is not written.
        if (!(clip[3] > kLeastW) || !std::isfinite(clip[0]) || !std::isfinite(clip[1])) return false;
        // Maps -1 to 1 onto the viewport: with x 0 and width 800, a quotient of 0.5 gives pixel
        // 600. The y line is turned round because clip space points up and pixels count down.
        const float x = float(port.x) + (clip[0] / clip[3] + 1.0f) * 0.5f * float(port.width);
        const float y = float(port.y) + (1.0f - clip[1] / clip[3]) * 0.5f * float(port.height);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const float portRight = float(port.x + port.width), portBottom = float(port.y + port.height);
    // Rounds outwards, adds a pixel on each side and then keeps to the viewport: 10.4 to 20.2
    // becomes 9 to 22, a width of 13. A box wholly off screen gives an empty rectangle and the
    // method still returns true.
    const float x0 = std::clamp(std::floor(left) - 1.0f, float(port.x), portRight);
    const float x1 = std::clamp(std::ceil(right) + 1.0f, float(port.x), portRight);
    const float y0 = std::clamp(std::floor(top) - 1.0f, float(port.y), portBottom);
    const float y1 = std::clamp(std::ceil(bottom) + 1.0f, float(port.y), portBottom);
    out = platform::PixelRect{uint32_t(x0), uint32_t(y0), uint32_t(x1 - x0), uint32_t(y1 - y0)};
    return true;
}

void Graphics::SetScissor(const platform::PixelRect* rect) {
    if (device) device->SetScissorRect(rect);
}

// ---- fog --------------------------------------------------------------------------------------

void Graphics::SetFog(float start, float end) {
    // Kept even without a device, so that RestoreDevice can send the same distances later.
    fogStart = start;
    fogEnd = end;
    if (!device) return;
    device->SetRenderState(RenderState::RangeFogEnable, 0);
    // Table fog is preferred when the device has it with w or z depth; safeMode rules it out and
    // leaves vertex fog. With neither available, no distances are sent.
    if (caps.fogTable && (caps.wFog || caps.zFog) && !safeMode) {
        device->SetRenderState(RenderState::FogTableMode, uint32_t(platform::FogMode::Linear));
        device->SetRenderState(RenderState::FogVertexMode, uint32_t(platform::FogMode::None));
        if (caps.wFog) {
            device->SetRenderState(RenderState::FogStart, platform::FloatBits(start));
            device->SetRenderState(RenderState::FogEnd, platform::FloatBits(end));
        } else {
            const float range = farPlane - nearPlane;
            // Here the distances are sent as fractions of the range between the planes: with
            // planes 10 and 5000, a start of 1008 becomes 998 / 4990 = 0.2. They are worked out
            // just here, so new planes need another SetFog.
            device->SetRenderState(RenderState::FogStart, platform::FloatBits((start - nearPlane) / range));
            device->SetRenderState(RenderState::FogEnd, platform::FloatBits((end - nearPlane) / range));
        }
    } else if (caps.fogVertex) {
        device->SetRenderState(RenderState::FogTableMode, uint32_t(platform::FogMode::None));
        device->SetRenderState(RenderState::FogVertexMode, uint32_t(platform::FogMode::Linear));
        device->SetRenderState(RenderState::FogStart, platform::FloatBits(start));
        device->SetRenderState(RenderState::FogEnd, platform::FloatBits(end));
    }
}

// ---- 2D drawing -------------------------------------------------------------------------------

void Graphics::Clear(float r, float g, float b) {
    if (!device) return;
    uint32_t flags = platform::ClearTarget | platform::ClearZBuffer;
    // The stencil is cleared just when the depth format in use has stencil bits.
    if (stencil) flags |= platform::ClearStencil;
    device->Clear(flags, PackOpaque(r, g, b), 1.0f, 0);
}

// Draws vertices that are already in window pixels; count is the number of primitives, not of
// vertices. The material set here replaces currentMaterial, and an active override or tint applies
// to it as to others. Callers check for the device.
void Graphics::DrawScreenPrimitive(platform::PrimitiveType type, uint32_t count, const void* vertices, float alpha) {
    Set2DMode(false);
    Material material;
    // An alpha of exactly 1 leaves blending off; lower values need it to show what lies beneath.
    material.translucent = alpha != 1.0f;
    SetMaterial(material);
    device->DrawPrimitiveUP(type, count, vertices, sizeof(ScreenVertex));
}

// Scales logical units to window pixels: with a horizontal scale of 1.5, x 100 and width 200 cover
// pixels 150 to 450. Without an App the units are pixels.
void Graphics::FillRect(int x, int y, int w, int h, const Color& color) {
    if (color.a == 0.0f || !device) return;
    const float sx = app ? app->mouseScaleX : 1.0f;
    const float sy = app ? app->mouseScaleY : 1.0f;
    const uint32_t packed = color.ToARGB();
    ScreenVertex vertices[4];
    // The corners run top left, top right, bottom left, bottom right, the order in which a strip
    // of four makes two triangles that fill the rectangle.
    const float xs[4] = {float(x), float(x + w), float(x), float(x + w)};
    const float ys[4] = {float(y), float(y), float(y + h), float(y + h)};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = xs[i] * sx;
        vertices[i].y = ys[i] * sy;
        vertices[i].z = 1.0f;
        // With 1 here the position is taken as already on screen, with no perspective.
        vertices[i].rhw = 1.0f;
        vertices[i].color = packed;
    }
    DrawScreenPrimitive(platform::PrimitiveType::TriangleStrip, 2, vertices, color.a);
}

// Each value is cut towards zero by itself, so x 0.6 with width 10.6 covers 0 to 10.
void Graphics::FillRect(const Rect& rect, const Color& color) {
    FillRect(int(rect.x), int(rect.y), int(rect.width), int(rect.height), color);
}

void Graphics::FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, const Color& color) {
    if (color.a == 0.0f || !device) return;
    const uint32_t kept = device->GetRenderState(RenderState::CullMode);
    // The corners may come in either winding, so culling has to be off. Set2DMode turns it off
    // just when the mode changes, which is not enough if 2D mode was already on.
    device->SetRenderState(RenderState::CullMode, uint32_t(platform::CullMode::None));
    const float sx = app ? app->mouseScaleX : 1.0f;
    const float sy = app ? app->mouseScaleY : 1.0f;
    const uint32_t packed = color.ToARGB();
    const float xs[3] = {x1, x2, x3};
    const float ys[3] = {y1, y2, y3};
    ScreenVertex vertices[3];
    for (int i = 0; i < 3; ++i) {
        vertices[i].x = xs[i] * sx;
        vertices[i].y = ys[i] * sy;
        vertices[i].color = packed;
    }
    DrawScreenPrimitive(platform::PrimitiveType::TriangleList, 1, vertices, color.a);
    device->SetRenderState(RenderState::CullMode, kept);
}
