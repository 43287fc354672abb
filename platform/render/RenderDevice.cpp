/*
 * Backend-independent half of the drawing layer: it picks the adapter for the process, supplies a
 * texture upload built on lock and unlock, and holds the lookups that backends and callers share.
 * CreateRenderSystem asks the installed factory first and then the chosen video backend; the
 * factory is the one piece of changeable state here, so it must be installed before the system is
 * created. The size helpers turn formats and primitive counts into the byte and vertex counts that
 * draws are checked against. The default-state functions give the values a device loads when it is
 * made or reset.
 */
#include "platform/render/RenderDevice.h"

#include "platform/backends/Backends.h"
#include "platform/render/gl/GlRenderSystem.h"
#include "platform/render/recording/RecordingRenderSystem.h"

#include <cstring>

namespace platform {

namespace {

struct ResultText {
    RenderResult result;
    const char* text;
};

// Searched by value, so the order is free. A result without an entry here still gets a text, the
// fallback in RenderResultText.
const ResultText kResultTexts[] = {
    {RenderResult::Ok, "No error"},
    {RenderResult::DeviceLost, "The device was lost and cannot be reset yet"},
    {RenderResult::DeviceNotReset, "The device was lost and can be reset now"},
    {RenderResult::NotAvailable, "This device does not support the requested mode or format"},
    {RenderResult::OutOfVideoMemory, "Not enough video memory"},
    {RenderResult::InvalidCall, "Invalid call: a parameter is out of range or wrong"},
    {RenderResult::InvalidData, "The data could not be decoded"},
    {RenderResult::OutOfMemory, "Out of memory"},
    {RenderResult::Failed, "The graphics operation failed"},
};

// The function-local static is built on the first call, so a factory can be installed even while
// other globals are still being constructed. It starts empty, which means no factory.
std::function<std::unique_ptr<RenderSystem>()>& InstalledFactory() {
    static std::function<std::unique_ptr<RenderSystem>()> factory;
    return factory;
}

}  // namespace

// Fallback for backends without a direct upload: it works through the virtual Lock and Unlock, so
// an override of those is enough. Bad arguments are refused before the lock, and a failed lock is
// returned with nothing copied.
RenderResult DeviceTexture::Write(uint32_t level, const void* pixels, uint32_t pitch) {
    uint32_t width = 0, height = 0;
    PixelFormat format = PixelFormat::Unknown;
    if (!pixels || !LevelDesc(level, width, height, format)) return RenderResult::InvalidCall;
    // The bytes of real pixels in a row, without padding. A level 5 pixels wide in R5G6B5 has 10,
    // so a pitch of 12 is accepted and its 2 spare bytes are skipped.
    const size_t rowBytes = size_t(width) * PixelFormatBytes(format);
    if (pitch < rowBytes) return RenderResult::InvalidCall;
    LockedRect locked;
    const RenderResult result = Lock(level, locked, LockDiscard);
    if (result != RenderResult::Ok) return result;
    // Row by row, because the caller's pitch and the locked pitch can differ; one block copy would
    // shear the picture.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch,
                    static_cast<const uint8_t*>(pixels) + size_t(y) * pitch, rowBytes);
    // The upload happens at Unlock, so its result decides whether the write succeeded.
    return Unlock(level);
}

const char* RenderResultText(RenderResult result) {
    for (const ResultText& entry : kResultTexts)
        if (entry.result == result) return entry.text;
    return "Unknown graphics error";
}

uint32_t PixelFormatBytes(PixelFormat format) {
    switch (format) {
        case PixelFormat::A8R8G8B8:
        case PixelFormat::X8R8G8B8:
        case PixelFormat::A2B10G10R10:
        case PixelFormat::G16R16: return 4;
        case PixelFormat::R8G8B8: return 3;
        case PixelFormat::R5G6B5:
        case PixelFormat::X1R5G5B5:
        case PixelFormat::A1R5G5B5:
        case PixelFormat::A4R4G4B4:
        case PixelFormat::A8R3G3B2:
        case PixelFormat::X4R4G4B4:
        case PixelFormat::A8L8: return 2;
        case PixelFormat::R3G3B2:
        case PixelFormat::A8:
        case PixelFormat::L8:
        case PixelFormat::A4L4: return 1;
        default: return 0;
    }
}

// Adds up the fields that are present: the screen layout gives 16 + 4 + 8 = 28. Position and
// Transformed are alternatives; with both set, both would be counted.
uint32_t VertexFormatStride(VertexFormat format) {
    uint32_t stride = 0;
    if (format & VertexPosition) stride += 12;
    if (format & VertexTransformed) stride += 16;
    if (format & VertexNormal) stride += 12;
    if (format & VertexDiffuse) stride += 4;
    if (format & VertexTex1) stride += 8;
    return stride;
}

uint32_t PrimitiveVertexCount(PrimitiveType type, uint32_t count) {
    // Without this, zero primitives of a strip or fan would still ask for one or two vertices.
    if (count == 0) return 0;
    switch (type) {
        case PrimitiveType::PointList: return count;
        case PrimitiveType::LineList: return count * 2;
        case PrimitiveType::LineStrip: return count + 1;
        case PrimitiveType::TriangleList: return count * 3;
        // Each triangle after the first reuses two vertices: a quad as a strip of 2 needs 4, as a
        // list 6.
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan: return count + 2;
    }
    return 0;
}

std::unique_ptr<RenderSystem> CreateRenderSystem() {
    // An installed factory has the last word: if it returns null, that null goes to the caller and
    // no backend is tried.
    if (InstalledFactory()) return InstalledFactory()();
    if (ChosenVideo() == VideoBackend::Headless) {
        auto backend = std::make_shared<RecordingBackend>();
        backend->logCalls = false;
        return std::make_unique<RecordingRenderSystem>(backend);
    }
    return CreateGlRenderSystem();
}

// Takes effect at the next CreateRenderSystem; systems already made are untouched.
void SetRenderSystemFactory(std::function<std::unique_ptr<RenderSystem>()> factory) {
    InstalledFactory() = std::move(factory);
}

}  // namespace platform

namespace platform {

uint32_t DefaultRenderState(RenderState state) {
    switch (state) {
        case RenderState::ZEnable: return 1;
        case RenderState::ZWriteEnable: return 1;
        case RenderState::ZFunc: return uint32_t(CompareFunc::LessEqual);
        case RenderState::FillMode: return uint32_t(FillMode::Solid);
        case RenderState::ShadeMode: return uint32_t(ShadeMode::Gouraud);
        case RenderState::DitherEnable: return 0;
        case RenderState::Clipping: return 1;
        case RenderState::CullMode: return uint32_t(CullMode::CounterClockwise);
        case RenderState::Lighting: return 1;
        case RenderState::SpecularEnable: return 0;
        case RenderState::NormalizeNormals: return 0;
        case RenderState::Ambient: return 0;
        case RenderState::ColorVertex: return 1;
        case RenderState::DiffuseMaterialSource: return uint32_t(MaterialSource::Color1);
        case RenderState::AmbientMaterialSource: return uint32_t(MaterialSource::Material);
        case RenderState::SpecularMaterialSource: return uint32_t(MaterialSource::Color2);
        case RenderState::EmissiveMaterialSource: return uint32_t(MaterialSource::Material);
        case RenderState::AlphaBlendEnable: return 0;
        case RenderState::SrcBlend: return uint32_t(Blend::One);
        case RenderState::DestBlend: return uint32_t(Blend::Zero);
        case RenderState::AlphaTestEnable: return 0;
        case RenderState::AlphaFunc: return uint32_t(CompareFunc::Always);
        case RenderState::AlphaRef: return 0;
        case RenderState::FogEnable: return 0;
        case RenderState::FogColor: return 0;
        case RenderState::FogTableMode: return uint32_t(FogMode::None);
        case RenderState::FogVertexMode: return uint32_t(FogMode::None);
        case RenderState::FogStart: return FloatBits(0.0f);
        // Passed as a bit pattern (1.0f is 0x3f800000); a plain 1 would be read back as a tiny
        // fraction.
        case RenderState::FogEnd: return FloatBits(1.0f);
        case RenderState::RangeFogEnable: return 0;
        case RenderState::StencilEnable: return 0;
        case RenderState::StencilFunc: return uint32_t(CompareFunc::Always);
        case RenderState::StencilRef: return 0;
        case RenderState::StencilMask: return 0xffffffffu;
        case RenderState::StencilWriteMask: return 0xffffffffu;
        case RenderState::StencilFail:
        case RenderState::StencilZFail:
        case RenderState::StencilPass: return uint32_t(StencilOp::Keep);
        case RenderState::ColorWriteEnable: return ColorWriteAll;
        // Listed instead of a default label, so a compiler can warn when a new state has no value
        // here.
        case RenderState::Count: break;
    }
    return 0;
}

uint32_t DefaultTextureStageState(uint32_t stage, TextureStageState state) {
    switch (state) {
        case TextureStageState::ColorOp:
            // Stage 0 multiplies texture and vertex or lit colour; later stages start switched
            // off.
            return uint32_t(stage == 0 ? TextureOp::Modulate : TextureOp::Disable);
        case TextureStageState::AlphaOp:
            // Alpha comes from the texture alone at first, so a vertex colour's alpha has no
            // effect until AlphaOp is changed.
            return uint32_t(stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable);
        case TextureStageState::ColorArg1:
        case TextureStageState::AlphaArg1: return TextureArgTexture;
        case TextureStageState::ColorArg2:
        case TextureStageState::AlphaArg2: return TextureArgCurrent;
        case TextureStageState::AddressU:
        case TextureStageState::AddressV: return uint32_t(TextureAddress::Wrap);
        case TextureStageState::MagFilter:
        case TextureStageState::MinFilter: return uint32_t(TextureFilter::Point);
        case TextureStageState::MipFilter: return uint32_t(TextureFilter::None);
        case TextureStageState::MipMapLodBias: return FloatBits(0.0f);
        case TextureStageState::Count: break;
    }
    return 0;
}

}  // namespace platform
