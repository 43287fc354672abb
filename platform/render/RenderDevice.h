#pragma once
// The drawing device: carries out the states, transforms, textures, buffers and draws that
// the engine's Graphics sends. Matrices are row-vector, row-major, left-handed with clip depth
// 0..1; a backend converts them only where it hands them to its own API.
//
// Two levels, as the engine uses them:
//   RenderSystem  the adapter: display modes, depth-format checks, caps, device creation;
//   RenderDevice  one device on a window: state, resources, draws, present, reset.
// Backends: OpenGL (TUMBLEWICK_VIDEO=sdl|offscreen) and the recording device
// (TUMBLEWICK_VIDEO=headless); tests may install any backend through SetRenderSystemFactory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Results. Ok is the only success; the rest say why an operation failed.
enum class RenderResult : uint32_t {
    Ok = 0,
    DeviceLost,        // Present: the device must be reset before drawing again
    DeviceNotReset,    // the device is lost and may now be reset
    NotAvailable,      // the adapter cannot do what was asked (mode, format, device type)
    OutOfVideoMemory,
    InvalidCall,       // bad arguments, wrong size or format, object not usable
    InvalidData,       // a picture or data that cannot be decoded
    OutOfMemory,
    Failed,            // anything else
};

// A short text for a result, for message boxes and logs.
const char* RenderResultText(RenderResult result);

// Pixel formats: back buffers, depth buffers and textures. The colour formats are packed from
// the top bit down (A8R8G8B8: alpha in bits 31-24, blue in bits 7-0).
enum class PixelFormat : uint32_t {
    Unknown = 0,
    R8G8B8, A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, R3G3B2, A8,
    A8R3G3B2, X4R4G4B4, A2B10G10R10, G16R16, A8P8, P8, L8, A8L8, A4L4,
    D32, D16, D24X8, D24S8, D24X4S4, D15S1,
};

// Bytes per pixel of a colour format (0 for depth, palette and unknown formats).
uint32_t PixelFormatBytes(PixelFormat format);

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    PixelFormat format = PixelFormat::Unknown;
    // The desktop's mode only: the largest client area a window can have on it, its frame inside
    // the desktop less its panels; 0 x 0 where the display does not tell.
    uint32_t windowAreaWidth = 0;
    uint32_t windowAreaHeight = 0;
};

enum class SwapEffect : uint32_t { Discard = 1, Flip = 2, Copy = 3 };
enum class PresentInterval : uint32_t { Default = 0, One = 1, Immediate = 2 };
enum class VertexProcessing : uint32_t { Hardware = 1, Mixed = 2, Software = 3 };

// The native window the device draws into (the system service's opaque window handle).
using NativeWindow = void*;

struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    PixelFormat backBufferFormat = PixelFormat::Unknown;
    uint32_t backBufferCount = 0;   // 0 means one
    uint32_t multiSample = 0;       // 0 none
    SwapEffect swapEffect = SwapEffect::Discard;
    NativeWindow window = nullptr;
    bool windowed = true;
    bool autoDepthStencil = false;
    PixelFormat depthStencilFormat = PixelFormat::Unknown;
    uint32_t flags = 0;
    uint32_t refreshRate = 0;       // 0 default
    PresentInterval presentInterval = PresentInterval::Default;
};

// What the device can do (only what the engine asks about).
struct DeviceCaps {
    bool fogTable = false;    // per-pixel (table) fog
    bool fogVertex = false;   // per-vertex fog
    bool wFog = false;        // table fog on eye distance (W)
    bool zFog = false;        // table fog on depth (Z)
    bool mirrorAddress = false;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxActiveLights = 0;
    uint32_t maxSimultaneousTextures = 0;
};

// ---- states ---------------------------------------------------------------------------------

enum class RenderState : uint32_t {
    ZEnable,                  // bool
    ZWriteEnable,             // bool
    ZFunc,                    // CompareFunc (LessEqual by default)
    FillMode,                 // FillMode
    ShadeMode,                // ShadeMode
    DitherEnable,             // bool
    Clipping,                 // bool
    CullMode,                 // CullMode
    Lighting,                 // bool
    SpecularEnable,           // bool
    NormalizeNormals,         // bool
    Ambient,                  // ARGB
    ColorVertex,              // bool
    DiffuseMaterialSource,    // MaterialSource
    AmbientMaterialSource,    // MaterialSource
    SpecularMaterialSource,   // MaterialSource
    EmissiveMaterialSource,   // MaterialSource
    AlphaBlendEnable,         // bool
    SrcBlend,                 // Blend
    DestBlend,                // Blend
    AlphaTestEnable,          // bool
    AlphaFunc,                // CompareFunc
    AlphaRef,                 // 0..255
    FogEnable,                // bool
    FogColor,                 // ARGB
    FogTableMode,             // FogMode
    FogVertexMode,            // FogMode
    FogStart,                 // float bits (FloatBits)
    FogEnd,                   // float bits
    RangeFogEnable,           // bool
    StencilEnable,            // bool
    StencilFunc,              // CompareFunc
    StencilRef,               // whole number
    StencilMask,              // bit mask
    StencilWriteMask,         // bit mask
    StencilFail,              // StencilOp
    StencilZFail,             // StencilOp
    StencilPass,              // StencilOp
    ColorWriteEnable,         // ColorWrite bits
    Count
};

enum class CullMode : uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class FillMode : uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
enum class ShadeMode : uint32_t { Flat = 1, Gouraud = 2 };
enum class CompareFunc : uint32_t {
    Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always
};
enum class Blend : uint32_t {
    Zero = 1, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha,
    DestColor, InvDestColor, SrcAlphaSat
};
enum class StencilOp : uint32_t { Keep = 1, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr };
enum class FogMode : uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };
enum class MaterialSource : uint32_t { Material = 0, Color1 = 1, Color2 = 2 };
enum ColorWrite : uint32_t {
    ColorWriteRed = 1, ColorWriteGreen = 2, ColorWriteBlue = 4, ColorWriteAlpha = 8,
    ColorWriteAll = 15
};

enum class TextureStageState : uint32_t {
    ColorOp, ColorArg1, ColorArg2,      // TextureOp, TextureArg, TextureArg
    AlphaOp, AlphaArg1, AlphaArg2,      // TextureOp, TextureArg, TextureArg
    AddressU, AddressV,                 // TextureAddress
    MagFilter, MinFilter, MipFilter,    // TextureFilter
    MipMapLodBias,                      // float bits
    Count
};

enum class TextureOp : uint32_t {
    Disable = 1, SelectArg1, SelectArg2, Modulate, Modulate2X, Modulate4X, Add
};
// A texture argument is a source, optionally with the modifier bits or-ed in.
enum TextureArg : uint32_t {
    TextureArgDiffuse = 0,
    TextureArgCurrent = 1,
    TextureArgTexture = 2,
    TextureArgTFactor = 3,
    TextureArgSpecular = 4,
    TextureArgSourceMask = 0x0f,
    TextureArgComplement = 0x10,       // 1 - value
    TextureArgAlphaReplicate = 0x20,   // the alpha in every channel
};
enum class TextureAddress : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3 };
enum class TextureFilter : uint32_t { None = 0, Point = 1, Linear = 2 };

// Float-valued states travel as their bit pattern.
inline uint32_t FloatBits(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; }
inline float BitsFloat(uint32_t u) { float f; std::memcpy(&f, &u, 4); return f; }

enum class TransformKind : uint32_t { World = 0, View = 1, Projection = 2 };

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// A rectangle of the back buffer in its pixels, from the top left.
struct PixelRect {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct ColorValue {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct MaterialDesc {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0.0f;
};

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

struct LightDesc {
    LightType type = LightType::Directional;
    ColorValue diffuse, specular, ambient;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 1};
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
    float theta = 0.0f, phi = 0.0f;
};

// ---- vertex layouts and draws ---------------------------------------------------------------

// A vertex layout is a set of these bits; the fields lie in the order listed.
enum VertexFormatBits : uint32_t {
    VertexPosition = 0x002,      // x, y, z floats
    VertexTransformed = 0x004,   // x, y, z, rhw floats, already in pixels (instead of Position)
    VertexNormal = 0x010,        // nx, ny, nz floats
    VertexDiffuse = 0x040,       // ARGB
    VertexTex1 = 0x100,          // u, v floats
};
using VertexFormat = uint32_t;
// The three layouts the engine draws with.
constexpr VertexFormat kScreenVertexFormat = VertexTransformed | VertexDiffuse | VertexTex1;  // 28 bytes
constexpr VertexFormat kMeshVertexFormat = VertexPosition | VertexNormal | VertexTex1;        // 32 bytes
constexpr VertexFormat kUnlitVertexFormat = VertexPosition | VertexNormal | VertexDiffuse | VertexTex1;  // 36

// Bytes per vertex of a layout.
uint32_t VertexFormatStride(VertexFormat format);

enum class PrimitiveType : uint32_t {
    PointList = 1, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan
};
// Vertices used by count primitives of a type.
uint32_t PrimitiveVertexCount(PrimitiveType type, uint32_t primitiveCount);

enum class IndexFormat : uint32_t { Index16 = 16, Index32 = 32 };

enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMemory = 2 };
enum BufferUsage : uint32_t { UsageWriteOnly = 0x8, UsageDynamic = 0x200 };
enum LockFlags : uint32_t { LockReadOnly = 0x10, LockDiscard = 0x2000, LockNoOverwrite = 0x1000 };

enum ClearFlags : uint32_t { ClearTarget = 1, ClearZBuffer = 2, ClearStencil = 4 };

// ---- resources --------------------------------------------------------------------------------
// Created by a device and deleted by their holder; one that outlives its device only frees its
// memory. Resources keep their contents across a device reset. A texture deleted while it is
// still set is unset first.

struct LockedRect {
    void* bits = nullptr;
    uint32_t pitch = 0;   // bytes from one row to the next
};

class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
    virtual uint32_t LevelCount() const = 0;
    // Size and format of a level; false when the level does not exist.
    virtual bool LevelDesc(uint32_t level, uint32_t& width, uint32_t& height,
                           PixelFormat& format) const = 0;
    // Whole-level lock for reading and writing; the level is uploaded at Unlock. With
    // LockDiscard the caller writes the whole level and the old contents need not be read.
    virtual RenderResult Lock(uint32_t level, LockedRect& out, uint32_t flags = 0) = 0;
    // InvalidCall when the level is not locked.
    virtual RenderResult Unlock(uint32_t level) = 0;
    // Replaces a whole level with rows of the caller's, `pitch` bytes apart: a discarding lock,
    // a copy and an unlock, which a backend may do without a buffer of its own.
    virtual RenderResult Write(uint32_t level, const void* pixels, uint32_t pitch);
};

class DeviceVertexBuffer {
public:
    DeviceVertexBuffer() : serial(NextSerial()) {}
    virtual ~DeviceVertexBuffer() = default;
    // Different for every buffer made in this process: a cache that compares it cannot mistake a
    // new buffer for a freed one at the same address.
    const uint64_t serial;
    virtual uint32_t Size() const = 0;
    virtual VertexFormat Format() const = 0;
    virtual uint32_t Usage() const = 0;
    // Lock of size bytes from offset (size 0: to the end); readable and writable.
    virtual RenderResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags = 0) = 0;
    virtual RenderResult Unlock() = 0;

private:
    static uint64_t NextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
};

class DeviceIndexBuffer {
public:
    virtual ~DeviceIndexBuffer() = default;
    virtual uint32_t Size() const = 0;
    virtual IndexFormat Format() const = 0;
    virtual RenderResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags = 0) = 0;
    virtual RenderResult Unlock() = 0;
};

// A captured frame: width x height pixels, top row first, each 0xAARRGGBB.
struct FrameImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

// The value a state has when a device is created or reset.
uint32_t DefaultRenderState(RenderState state);
uint32_t DefaultTextureStageState(uint32_t stage, TextureStageState state);
constexpr uint32_t kMaxTextureStages = 2;
constexpr uint32_t kMaxLights = 8;

// ---- the device ---------------------------------------------------------------------------------

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual DeviceCaps Caps() const = 0;

    // Scene and presentation.
    virtual RenderResult BeginScene() = 0;
    virtual RenderResult EndScene() = 0;
    // Clears the current viewport.
    virtual RenderResult Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) = 0;
    // Ok, or DeviceLost: then nothing draws until Reset succeeds.
    virtual RenderResult Present() = 0;
    // Rebuilds the back buffers for new parameters. Every state returns to its default;
    // textures and buffers are kept.
    virtual RenderResult Reset(const PresentParameters& parameters) = 0;

    // States. Get returns the value last set (or the default).
    virtual void SetRenderState(RenderState state, uint32_t value) = 0;
    virtual uint32_t GetRenderState(RenderState state) const = 0;
    virtual void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    virtual uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const = 0;
    virtual void SetTexture(uint32_t stage, DeviceTexture* texture) = 0;

    // Transforms: 16 floats, row-major, row vectors.
    virtual void SetTransform(TransformKind kind, const float matrix[16]) = 0;
    virtual void GetTransform(TransformKind kind, float matrix[16]) const = 0;

    virtual void SetViewport(const Viewport& viewport) = 0;
    virtual Viewport GetViewport() const = 0;
    // Draws change no pixel outside the rectangle until it is lifted (null); clears are not
    // held to it. Beyond the Direct3D 8 states: it lets a draw that can only change a small
    // part of the screen skip the rest of it. Reset lifts it.
    virtual void SetScissorRect(const PixelRect* rect) = 0;

    virtual void SetMaterial(const MaterialDesc& material) = 0;
    // Lights 0-7; a light's direction and position are in world space.
    virtual void SetLight(uint32_t index, const LightDesc& light) = 0;
    virtual void LightEnable(uint32_t index, bool enable) = 0;

    // Resources.
    virtual std::unique_ptr<DeviceTexture> CreateTexture(uint32_t width, uint32_t height,
                                                         uint32_t levels, PixelFormat format,
                                                         Pool pool, RenderResult* result) = 0;
    // Copies a whole level; both levels must have the same size and format.
    virtual RenderResult CopyTextureLevel(DeviceTexture& source, uint32_t sourceLevel,
                                          DeviceTexture& target, uint32_t targetLevel) = 0;
    virtual std::unique_ptr<DeviceVertexBuffer> CreateVertexBuffer(uint32_t bytes, uint32_t usage,
                                                                   VertexFormat format, Pool pool,
                                                                   RenderResult* result) = 0;
    virtual std::unique_ptr<DeviceIndexBuffer> CreateIndexBuffer(uint32_t bytes, uint32_t usage,
                                                                 IndexFormat format, Pool pool,
                                                                 RenderResult* result) = 0;

    // Drawing. The vertex format says how the bound or given vertices are laid out.
    virtual void SetVertexFormat(VertexFormat format) = 0;
    virtual VertexFormat GetVertexFormat() const = 0;
    virtual void SetStreamSource(DeviceVertexBuffer* buffer, uint32_t stride) = 0;
    virtual void SetIndices(DeviceIndexBuffer* buffer, uint32_t baseVertex) = 0;
    virtual RenderResult DrawPrimitive(PrimitiveType type, uint32_t startVertex,
                                       uint32_t primitiveCount) = 0;
    // Indices are relative to the base vertex given with SetIndices.
    virtual RenderResult DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex,
                                              uint32_t vertexCount, uint32_t startIndex,
                                              uint32_t primitiveCount) = 0;
    // From user memory.
    virtual RenderResult DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount,
                                         const void* vertices, uint32_t stride) = 0;
    virtual RenderResult DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex,
                                                uint32_t vertexCount, uint32_t primitiveCount,
                                                const void* indices, IndexFormat indexFormat,
                                                const void* vertices, uint32_t stride) = 0;

    // The back buffer as drawn so far (before Present). False when the backend keeps no pixels.
    virtual bool ReadBackBuffer(FrameImage& out) = 0;
    // At the next Present, just before the frame is shown, hands that frame to the callback.
    virtual void RequestFrameCapture(std::function<void(const FrameImage&)> callback) = 0;
};

// ---- the adapter --------------------------------------------------------------------------------

class RenderSystem {
public:
    virtual ~RenderSystem() = default;
    virtual RenderResult GetDesktopMode(DisplayMode& out) const = 0;
    virtual uint32_t ModeCount() const = 0;
    virtual RenderResult GetMode(uint32_t index, DisplayMode& out) const = 0;
    // Whether a depth format can go with a back-buffer format on this adapter.
    virtual RenderResult CheckDepthStencilMatch(PixelFormat adapterFormat, PixelFormat backBufferFormat,
                                                PixelFormat depthFormat) const = 0;
    virtual DeviceCaps Caps() const = 0;
    virtual std::unique_ptr<RenderDevice> CreateDevice(NativeWindow window, VertexProcessing processing,
                                                       const PresentParameters& parameters,
                                                       RenderResult* result) = 0;
};

// The backend named by TUMBLEWICK_VIDEO (sdl and offscreen: OpenGL; headless: recording),
// or what an installed factory makes. Null when no backend can start.
std::unique_ptr<RenderSystem> CreateRenderSystem();

// Tests install their own backend here; an empty function restores the environment's choice.
void SetRenderSystemFactory(std::function<std::unique_ptr<RenderSystem>()> factory);

}  // namespace platform
