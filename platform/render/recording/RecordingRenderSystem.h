#pragma once
// The recording backend: draws no pixels; logs every call in order and keeps the device state,
// so tests can check what reached the device. A RecordingBackend is shared by the system, its
// devices and the test, and holds the simulated adapter (modes, caps, depth formats) and the
// failures to inject.

#include "platform/render/RenderDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class RecordedKind : uint32_t {
    CreateDevice, RenderState, TextureStageState, SetTexture, Transform, Viewport, Material,
    Light, LightEnable, VertexFormat, StreamSource, Indices, Draw, DrawIndexed, DrawUP,
    DrawIndexedUP, Clear, BeginScene, EndScene, Present, Reset, CreateTexture, CopyTextureLevel,
    CreateVertexBuffer, CreateIndexBuffer, Scissor,
};

struct RecordedCall {
    RecordedKind kind = RecordedKind::Present;
    uint32_t index = 0;     // texture stage or light index
    uint32_t id = 0;        // state, transform kind, primitive type, clear flags, processing mode
    uint32_t value = 0;     // state value, primitive count, clear colour, texture width
    uint32_t extra = 0;     // texture height, start vertex, stencil value
    float z = 0.0f;         // clear depth
    float matrix[16] = {};
    Viewport viewport;
    PixelRect rect;         // Scissor (with enable)
    MaterialDesc material;
    LightDesc light;
    bool enable = false;
    const DeviceTexture* texture = nullptr;   // bound texture at a draw, or the one set
    VertexFormat vertexFormat = 0;            // format in force at a draw
    uint32_t stride = 0;
    std::vector<uint8_t> vertices;            // user-memory draws: a copy of the vertices
    PresentParameters parameters;             // CreateDevice, Reset
    RenderResult result = RenderResult::Ok;

    RenderState renderState() const { return RenderState(id); }
    TextureStageState stageState() const { return TextureStageState(id); }
};

// The device state as the recording device holds it.
struct RecordedState {
    uint32_t renderStates[uint32_t(RenderState::Count)] = {};
    uint32_t stageStates[kMaxTextureStages][uint32_t(TextureStageState::Count)] = {};
    const DeviceTexture* textures[kMaxTextureStages] = {};
    float transforms[3][16] = {};
    Viewport viewport;
    bool scissor = false;
    PixelRect scissorRect;
    MaterialDesc material;
    LightDesc lights[kMaxLights];
    bool lightSet[kMaxLights] = {};
    bool lightEnabled[kMaxLights] = {};
    VertexFormat vertexFormat = 0;

    void SetDefaults(uint32_t width, uint32_t height);
    // Differences as text lines (empty when equal): for test messages.
    std::string Diff(const RecordedState& other) const;
};

struct RecordingConfig {
    DisplayMode desktop{1024, 768, 60, PixelFormat::X8R8G8B8};
    std::vector<DisplayMode> modes = {
        {640, 480, 60, PixelFormat::R5G6B5},    {640, 480, 60, PixelFormat::X8R8G8B8},
        {800, 600, 60, PixelFormat::R5G6B5},    {800, 600, 60, PixelFormat::X8R8G8B8},
        {1024, 768, 60, PixelFormat::R5G6B5},   {1024, 768, 60, PixelFormat::X8R8G8B8},
        {1280, 1024, 60, PixelFormat::R5G6B5},  {1280, 1024, 60, PixelFormat::X8R8G8B8},
    };
    std::vector<uint32_t> unreadableModes;  // indices whose GetMode fails
    bool failDesktopMode = false;
    std::vector<PixelFormat> depthFormats = {PixelFormat::D16, PixelFormat::D24X8, PixelFormat::D24S8};
    DeviceCaps caps{true, true, true, true, true, 4096, 4096, 8, 2};

    // Failures: each counter fails that many of the next calls, then calls succeed again.
    int failCreateDevice = 0;
    RenderResult createDeviceError = RenderResult::NotAvailable;
    int loseDeviceAtPresent = 0;
    int failReset = 0;
    RenderResult resetError = RenderResult::DeviceLost;
    int failCreateTexture = 0;
    RenderResult createTextureError = RenderResult::OutOfVideoMemory;
    int failCreateVertexBuffer = 0;
    int failCreateIndexBuffer = 0;
};

struct RecordingBackend {
    RecordingConfig config;
    // Off, only the state is kept: a long headless run would otherwise grow without end.
    bool logCalls = true;
    std::vector<RecordedCall> calls;
    RecordedCall scratch;   // takes the calls that are not logged
    RecordedState state;
    bool deviceLost = false;
    int liveTextures = 0;
    int liveVertexBuffers = 0;
    int liveIndexBuffers = 0;

    // Calls of one kind, in order.
    std::vector<const RecordedCall*> Calls(RecordedKind kind) const;
    // Render-state calls for one state, in order.
    std::vector<const RecordedCall*> RenderStates(RenderState state) const;
    size_t Count(RecordedKind kind) const;
    // The last value sent for a render state (the default when none was sent).
    uint32_t LastRenderState(RenderState which) const { return state.renderStates[uint32_t(which)]; }
};

class RecordingRenderSystem : public RenderSystem {
public:
    explicit RecordingRenderSystem(std::shared_ptr<RecordingBackend> backend);
    RenderResult GetDesktopMode(DisplayMode& out) const override;
    uint32_t ModeCount() const override;
    RenderResult GetMode(uint32_t index, DisplayMode& out) const override;
    RenderResult CheckDepthStencilMatch(PixelFormat adapterFormat, PixelFormat backBufferFormat,
                                        PixelFormat depthFormat) const override;
    DeviceCaps Caps() const override;
    std::unique_ptr<RenderDevice> CreateDevice(NativeWindow window, VertexProcessing processing,
                                               const PresentParameters& parameters,
                                               RenderResult* result) override;

private:
    std::shared_ptr<RecordingBackend> backend_;
};

}  // namespace platform
