#include "platform/render/gl/GlRenderSystem.h"

#include "platform/render/DrawCount.h"
#include "platform/render/FragmentCount.h"

#include "platform/crash/SystemFacts.h"
#include "platform/image/PngEncoder.h"
#include "platform/system/Script.h"
#include "platform/system/ScreenFit.h"
#include "platform/system/System.h"
#include "platform/system/sdl/DesktopArea.h"
#include "platform/system/sdl/GlDriverPreload.h"
#include "platform/system/sdl/SdlSubsystems.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

// Fixed-function OpenGL in a compatibility context. The device keeps the states it is given
// and turns them into GL state just before each draw, so a state's meaning can depend on
// others (lighting and fog never apply to pre-transformed vertices; the addressing and filter
// states belong to the bound texture in GL).
//
// Conventions carried over: matrices arrive for row vectors in row-major order, which is the
// column-major layout GL loads for column vectors, so they go in as they are. The projection is
// followed by z' = 2z - w to move depth 0..1 into GL's -1..1. Screen y grows downwards, so the
// viewport is placed from the bottom; the picture is the same, so a face clockwise on the screen
// is clockwise for GL too, and clockwise faces are the front ones. Pre-transformed vertices sit
// on pixel centres at whole coordinates (GL's lie half a pixel further), so their projection is
// moved by half a pixel. Screen quads and triangles drawn one after another with the same
// states are gathered and drawn as one list (each draw call costs far more than its vertices),
// and so are indexed draws from the same buffers where each goes on where the one before ended.

namespace platform {

namespace {

// How far through a frame its draws so far are handed to the driver (see CountDraw): the first
// draws, the level and its objects, carry most of the pixels. A frame of fewer draws is handed
// over whole, at the present.
constexpr int kHandOverPercent = 40;
constexpr int kFewestDrawsToHandOver = 16;
// Screen triangles gathered before they are drawn at the latest.
constexpr uint32_t kMaxBatchVertices = 6 * 4096;
// A fraction of a pixel, above the rasteriser's sub-pixel precision.
constexpr float kTieLift = 1.0f / 128.0f;

class GlRenderDevice;

struct GlContext {
    SDL_GLContext context = nullptr;
    bool alive = false;
    GlRenderDevice* device = nullptr;   // the device while it exists
    // Fences (GL 3.2 or ARB_sync); null when the context has none.
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;
    // Queries, for counting fragments; null when there are none.
    PFNGLGENQUERIESPROC genQueries = nullptr;
    PFNGLDELETEQUERIESPROC deleteQueries = nullptr;
    PFNGLBEGINQUERYPROC beginQuery = nullptr;
    PFNGLENDQUERYPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC getQueryObjectuiv = nullptr;
    bool pipelineStatistics = false;   // ARB_pipeline_statistics_query
};

// ARB_pipeline_statistics_query's counter of fragment-shader invocations.
constexpr GLenum kFragmentShaderInvocations = 0x82F4;

// One count over the frame being drawn.
struct FrameQuery {
    GLenum target;
    GLuint name = 0;
    uint64_t last = 0;   // the count of the frame presented last
};

// How long Present waits at most for the frame before (a hung driver must not hang the game).
constexpr GLuint64 kFrameWaitNs = 1000000000ull;

GLenum CompareToGl(uint32_t func) {
    static const GLenum table[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return func < 9 ? table[func] : GL_ALWAYS;
}

GLenum BlendToGl(uint32_t blend) {
    switch (Blend(blend)) {
        case Blend::Zero: return GL_ZERO;
        case Blend::One: return GL_ONE;
        case Blend::SrcColor: return GL_SRC_COLOR;
        case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case Blend::SrcAlpha: return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case Blend::DestAlpha: return GL_DST_ALPHA;
        case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case Blend::DestColor: return GL_DST_COLOR;
        case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
        case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

GLenum StencilOpToGl(uint32_t op) {
    static const GLenum table[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR,
                                   GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op < 9 ? table[op] : GL_KEEP;
}

GLenum AddressToGl(uint32_t address) {
    switch (TextureAddress(address)) {
        case TextureAddress::Mirror: return GL_MIRRORED_REPEAT;
        case TextureAddress::Clamp: return GL_CLAMP_TO_EDGE;
        default: return GL_REPEAT;
    }
}

GLenum PrimitiveToGl(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList: return GL_POINTS;
        case PrimitiveType::LineList: return GL_LINES;
        case PrimitiveType::LineStrip: return GL_LINE_STRIP;
        case PrimitiveType::TriangleList: return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
        case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

void ArgbToFloats(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xff) / 255.0f;
    out[1] = float((argb >> 8) & 0xff) / 255.0f;
    out[2] = float(argb & 0xff) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

// Upload format of a pixel format: internal format, data format, data type.
struct GlFormat {
    PixelFormat format;
    GLint internal;
    GLenum data;
    GLenum type;
};

// The 32-bit formats ask for no particular size: the driver may then keep the pixels in the
// order they come in, so an upload is a copy rather than a conversion of every pixel.
const GlFormat kGlFormats[] = {
    {PixelFormat::A8R8G8B8, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {PixelFormat::X8R8G8B8, GL_RGB, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    // GL_RGB5 may keep five bits of green; eight keep all six, so a lock reads back what was written.
    {PixelFormat::R5G6B5, GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {PixelFormat::X1R5G5B5, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {PixelFormat::A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {PixelFormat::A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {PixelFormat::X4R4G4B4, GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {PixelFormat::L8, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
    {PixelFormat::A8, GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE},
    {PixelFormat::A8L8, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
};

const GlFormat* FindGlFormat(PixelFormat format) {
    for (const GlFormat& entry : kGlFormats)
        if (entry.format == format) return &entry;
    return nullptr;
}

// The pixels live in GL alone. A lock hands out a buffer of its own, filled from GL unless the
// caller means to write the whole level (LockDiscard), and Unlock uploads and frees it: keeping
// a CPU copy of every level would double what textures cost, and the driver already keeps its
// own for as long as the context lives (a device reset keeps the context).
class GlTexture : public DeviceTexture {
public:
    struct Level {
        uint32_t width = 0, height = 0;
        std::unique_ptr<uint8_t[]> locked;   // only while the level is locked
        bool isLocked = false;
        bool written = false;                 // GL holds pixels for it
    };

    GlTexture(std::shared_ptr<GlContext> context, uint32_t width, uint32_t height, uint32_t levels,
              const GlFormat& format)
        : context_(std::move(context)), format_(format) {
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The levels it has, before any storage: told later, the driver would take a one-level
        // texture for a whole mip chain and allocate and clear a third more memory for it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
        // Storage only: a level is uploaded once, when it is first written. Until then it reads
        // as zeros, as a new texture does.
        for (uint32_t i = 0; i < levels; ++i) {
            glTexImage2D(GL_TEXTURE_2D, GLint(i), format.internal, GLsizei(width), GLsizei(height), 0,
                         format.data, format.type, nullptr);
            Level entry;
            entry.width = width;
            entry.height = height;
            levels_.push_back(std::move(entry));
            width = std::max(1u, width / 2);
            height = std::max(1u, height / 2);
        }
    }
    ~GlTexture() override;

    uint32_t LevelCount() const override { return uint32_t(levels_.size()); }
    bool LevelDesc(uint32_t level, uint32_t& width, uint32_t& height, PixelFormat& format) const override {
        if (level >= levels_.size()) return false;
        width = levels_[level].width;
        height = levels_[level].height;
        format = format_.format;
        return true;
    }
    RenderResult Lock(uint32_t level, LockedRect& out, uint32_t flags) override {
        if (level >= levels_.size() || !context_->alive) return RenderResult::InvalidCall;
        Level& data = levels_[level];
        if (!data.isLocked) {
            // Not zero-filled: a discarding lock's caller writes every byte.
            const size_t bytes = LevelBytes(data.width, data.height);
            data.locked.reset(new uint8_t[bytes]);
            if (!(flags & LockDiscard)) {
                if (data.written)
                    ReadLevel(level, data.locked.get());
                else
                    std::memset(data.locked.get(), 0, bytes);
            }
            data.isLocked = true;
        }
        out.bits = data.locked.get();
        out.pitch = data.width * PixelFormatBytes(format_.format);
        return RenderResult::Ok;
    }
    RenderResult Unlock(uint32_t level) override;
    // Straight from the caller's rows: no buffer of the texture's own to fill first.
    RenderResult Write(uint32_t level, const void* pixels, uint32_t pitch) override;

    // Level pixels from GL, rows tightly packed.
    void ReadLevel(uint32_t level, uint8_t* out) {
        if (!levels_[level].written) {
            std::memset(out, 0, LevelBytes(levels_[level].width, levels_[level].height));
            return;
        }
        Bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, GLint(level), format_.data, format_.type, out);
    }
    // `rowPixels`: the pixels from one row of `bits` to the next, 0 when the rows are packed.
    void WriteLevel(uint32_t level, const uint8_t* bits, uint32_t rowPixels = 0) {
        if (!context_->alive) return;
        Level& data = levels_[level];
        data.written = true;
        Bind();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(rowPixels));
        glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(data.width), GLsizei(data.height),
                        format_.data, format_.type, bits);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    // Before the first draw with it: levels never written become blank.
    void BlankUnwritten() {
        if (blanked_) return;
        blanked_ = true;
        for (uint32_t i = 0; i < levels_.size(); ++i) {
            if (levels_[i].written) continue;
            const std::vector<uint8_t> zeros(LevelBytes(levels_[i].width, levels_[i].height));
            WriteLevel(i, zeros.data());
        }
    }

    const Level* GetLevel(uint32_t level) const { return level < levels_.size() ? &levels_[level] : nullptr; }
    size_t LevelBytes(uint32_t width, uint32_t height) const {
        return size_t(width) * height * PixelFormatBytes(format_.format);
    }
    PixelFormat Format() const { return format_.format; }
    GLuint Name() const { return name_; }

    // The sampler state last given to this texture object.
    GLint wrapS = GL_REPEAT, wrapT = GL_REPEAT, magFilter = -1, minFilter = -1;

private:
    // Binds this texture for an upload or read; the device binds again before it next draws.
    void Bind();

    std::shared_ptr<GlContext> context_;
    GlFormat format_;
    GLuint name_ = 0;
    std::vector<Level> levels_;
    bool blanked_ = false;
};

// A draw not yet handed to the driver may read the buffer: it goes first when the buffer is
// written or deleted.
void BufferChanging(GlContext& context, const void* buffer);

template <class Base, class FormatType>
class MemoryBuffer : public Base {
public:
    MemoryBuffer(std::shared_ptr<GlContext> context, uint32_t bytes, uint32_t usage, FormatType format)
        : context_(std::move(context)), data_(bytes), usage_(usage), format_(format) {}
    ~MemoryBuffer() override { BufferChanging(*context_, this); }
    uint32_t Size() const override { return uint32_t(data_.size()); }
    FormatType Format() const override { return format_; }
    RenderResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override {
        if (!data || offset > data_.size() || (size && size > data_.size() - offset)) return RenderResult::InvalidCall;
        if (!(flags & LockReadOnly)) BufferChanging(*context_, this);
        *data = data_.data() + offset;
        return RenderResult::Ok;
    }
    RenderResult Unlock() override { return RenderResult::Ok; }
    uint32_t UsageFlags() const { return usage_; }
    const uint8_t* Data() const { return data_.data(); }

private:
    std::shared_ptr<GlContext> context_;
    std::vector<uint8_t> data_;
    uint32_t usage_;
    FormatType format_;
};

class GlVertexBuffer : public MemoryBuffer<DeviceVertexBuffer, VertexFormat> {
public:
    using MemoryBuffer::MemoryBuffer;
    uint32_t Usage() const override { return UsageFlags(); }
};
using GlIndexBuffer = MemoryBuffer<DeviceIndexBuffer, IndexFormat>;

DeviceCaps GlCaps() {
    DeviceCaps caps;
    // GL fog runs on eye distance: that is table fog on W, and also what vertex fog uses.
    caps.fogTable = true;
    caps.fogVertex = true;
    caps.wFog = true;
    caps.zFog = false;
    caps.mirrorAddress = true;
    caps.maxTextureWidth = 4096;
    caps.maxTextureHeight = 4096;
    caps.maxActiveLights = kMaxLights;
    caps.maxSimultaneousTextures = 1;
    return caps;
}

// An indexed triangle draw from device buffers, kept back while the next draw may continue it.
struct IndexedDraw {
    const GlVertexBuffer* stream = nullptr;
    const GlIndexBuffer* indices = nullptr;
    uint32_t baseVertex = 0, stride = 0;
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t startIndex = 0, indexCount = 0;
    uint32_t lowVertex = 0, endVertex = 0;   // the vertices the indices lie in
    uint32_t primitives = 0;

    // Takes in a draw that goes on where this one's indices end from the same buffers, so that
    // the two are one list: no state changed in between, or this one would have been drawn.
    bool Takes(const IndexedDraw& next) {
        if (!indexCount || type != PrimitiveType::TriangleList || next.type != type || next.stream != stream ||
            next.indices != indices || next.baseVertex != baseVertex || next.stride != stride ||
            next.startIndex != startIndex + indexCount)
            return false;
        indexCount += next.indexCount;
        lowVertex = std::min(lowVertex, next.lowVertex);
        endVertex = std::max(endVertex, next.endVertex);
        primitives += next.primitives;
        return true;
    }
};

class GlRenderDevice : public RenderDevice {
public:
    GlRenderDevice(SDL_Window* window, std::shared_ptr<GlContext> context, const PresentParameters& parameters)
        : window_(window), context_(std::move(context)), parameters_(parameters) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        caps_ = GlCaps();
        if (maxSize > 0) caps_.maxTextureWidth = caps_.maxTextureHeight = uint32_t(maxSize);
        ResetStates();
    }

    ~GlRenderDevice() override {
        if (pendingFrame_) context_->deleteSync(pendingFrame_);
        for (FrameQuery& query : fragmentQueries_) {
            if (!query.name) continue;
            if (countingFragments_) context_->endQuery(query.target);
            context_->deleteQueries(1, &query.name);
        }
        context_->alive = false;
        context_->device = nullptr;
        SDL_GL_DeleteContext(context_->context);
    }

    DeviceCaps Caps() const override { return caps_; }

    // The window may have changed size since the viewport was placed (a full-screen window
    // reaches the desktop's size only after it is shown): place it again, and clear the bars
    // beside a back buffer whose aspect differs from the window's.
    RenderResult BeginScene() override {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window_, &width, &height);
        if (width != placedWidth_ || height != placedHeight_) SetViewport(viewport_);
        const GlRect whole = ToDrawable(Viewport{0, 0, parameters_.backBufferWidth, parameters_.backBufferHeight});
        if (whole.x > 0 || whole.y > 0) {
            Flush();
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT);
            dirtyRaster_ = true;
        }
        return RenderResult::Ok;
    }
    RenderResult EndScene() override { return RenderResult::Ok; }

    RenderResult Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override {
        Flush();
        GLbitfield mask = 0;
        if (flags & ClearTarget) {
            float c[4];
            ArgbToFloats(argb, c);
            glClearColor(c[0], c[1], c[2], c[3]);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & ClearZBuffer) {
            glClearDepth(z);
            glDepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & ClearStencil) {
            glClearStencil(GLint(stencil));
            glStencilMask(0xffffffffu);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        // A clear covers the viewport only.
        glEnable(GL_SCISSOR_TEST);
        const GlRect clip = ToDrawable(viewport_);
        glScissor(clip.x, clip.y, clip.width, clip.height);
        glClear(mask);
        glDisable(GL_SCISSOR_TEST);
        // The masks go back to what the states say at the next draw.
        dirtyRaster_ = true;
        return RenderResult::Ok;
    }

    RenderResult Present() override {
        Flush();
        handOverAt_ = drawsThisFrame_ >= kFewestDrawsToHandOver ? drawsThisFrame_ * kHandOverPercent / 100 : 0;
        drawsThisFrame_ = 0;
        if (capture_) {
            FrameImage image;
            auto callback = std::move(capture_);
            capture_ = nullptr;
            if (ReadBackBuffer(image)) callback(image);
        }
        if (countingDraws_) {
            lastDraws_ = frameDraws_;
            frameDraws_ = DrawCounts{};
            hasDrawCounts_ = true;
        }
        if (countingFragments_) {
            TakeFragmentCounts();
            for (FrameQuery& query : CountedQueries()) context_->beginQuery(query.target, query.name);
        }
        SDL_GL_SwapWindow(window_);
        Throttle();
        return RenderResult::Ok;
    }

    bool CountFragments(bool on) {
        if (on == countingFragments_) return true;
        if (!context_->genQueries) return !on;
        Flush();
        for (FrameQuery& query : CountedQueries()) {
            if (!on) {
                context_->endQuery(query.target);
                continue;
            }
            if (!query.name) context_->genQueries(1, &query.name);
            context_->beginQuery(query.target, query.name);
        }
        countingFragments_ = on;
        return true;
    }
    bool CountDraws(bool on) {
        Flush();
        if (on && !countingDraws_) frameDraws_ = DrawCounts{};
        countingDraws_ = on;
        return true;
    }
    bool LastDrawCounts(DrawCounts& out) const {
        if (!hasDrawCounts_) return false;
        out = lastDraws_;
        return true;
    }

    bool LastFragmentCounts(FragmentCounts& out) const {
        if (!hasFragmentCounts_) return false;
        out.passed = fragmentQueries_[0].last;
        out.invocations = context_->pipelineStatistics ? fragmentQueries_[1].last : 0;
        return true;
    }

    // The samples passed, and the invocations where the driver counts them.
    std::span<FrameQuery> CountedQueries() {
        return std::span<FrameQuery>(fragmentQueries_, context_->pipelineStatistics ? 2 : 1);
    }
    // Ends the frame's queries and waits for their counts: the frame's rasterising ends here.
    void TakeFragmentCounts() {
        for (FrameQuery& query : CountedQueries()) {
            context_->endQuery(query.target);
            GLuint count = 0;
            context_->getQueryObjectuiv(query.name, GL_QUERY_RESULT, &count);
            query.last = count;
        }
        hasFragmentCounts_ = true;
    }

    // At most one frame waits for the rasteriser, as behind a real swap chain. A swap that
    // shows nothing (SDL's offscreen driver draws into a pbuffer) neither waits nor flushes,
    // and the driver would otherwise queue every frame's commands and the vertices they use:
    // well over a hundred megabytes within seconds.
    void Throttle() {
        if (!context_->fenceSync) {
            glFinish();
            return;
        }
        GLsync frame = context_->fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (pendingFrame_) {
            context_->clientWaitSync(pendingFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
            context_->deleteSync(pendingFrame_);
        }
        pendingFrame_ = frame;
    }

    RenderResult Reset(const PresentParameters& parameters) override {
        Flush();
        parameters_ = parameters;
        ResetStates();
        return RenderResult::Ok;
    }

    void SetRenderState(RenderState state, uint32_t value) override {
        if (state >= RenderState::Count) return;
        uint32_t& slot = renderStates_[uint32_t(state)];
        if (slot == value) return;
        Flush();
        slot = value;
        Tally(&DrawCounts::states);
        MarkDirty(state);
    }
    uint32_t GetRenderState(RenderState state) const override {
        return state < RenderState::Count ? renderStates_[uint32_t(state)] : 0;
    }

    void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override {
        if (stage >= kMaxTextureStages || state >= TextureStageState::Count) return;
        if (stageStates_[stage][uint32_t(state)] == value) return;
        Flush();
        stageStates_[stage][uint32_t(state)] = value;
        Tally(&DrawCounts::states);
        if (stage == 0) dirtyTexture_ = true;
    }
    uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const override {
        if (stage >= kMaxTextureStages || state >= TextureStageState::Count) return 0;
        return stageStates_[stage][uint32_t(state)];
    }

    void SetTexture(uint32_t stage, DeviceTexture* texture) override {
        if (stage >= kMaxTextureStages || textures_[stage] == texture) return;
        Flush();
        textures_[stage] = static_cast<GlTexture*>(texture);
        Tally(&DrawCounts::textures);
        if (stage == 0) dirtyTexture_ = true;
    }

    void SetTransform(TransformKind kind, const float matrix[16]) override {
        uint32_t index = std::min(uint32_t(kind), 2u);
        if (std::memcmp(transforms_[index], matrix, sizeof(transforms_[index])) == 0) return;
        Flush();
        std::memcpy(transforms_[index], matrix, sizeof(transforms_[index]));
        Tally(&DrawCounts::transforms);
        dirtyMatrices_ = true;
        if (kind == TransformKind::View) dirtyLights_ = true;
    }
    void GetTransform(TransformKind kind, float matrix[16]) const override {
        std::memcpy(matrix, transforms_[std::min(uint32_t(kind), 2u)], 16 * sizeof(float));
    }

    void SetViewport(const Viewport& viewport) override {
        Flush();
        viewport_ = viewport;
        SDL_GL_GetDrawableSize(window_, &placedWidth_, &placedHeight_);
        const GlRect area = ToDrawable(viewport);
        glViewport(area.x, area.y, area.width, area.height);
        glDepthRange(viewport.minZ, viewport.maxZ);
        dirtyMatrices_ = true;
    }
    Viewport GetViewport() const override { return viewport_; }

    void SetScissorRect(const PixelRect* rect) override {
        Flush();
        scissorOn_ = rect != nullptr;
        if (rect) scissor_ = *rect;
        dirtyRaster_ = true;
    }

    void SetMaterial(const MaterialDesc& material) override {
        if (std::memcmp(&material_, &material, sizeof material) == 0) return;
        Flush();
        material_ = material;
        Tally(&DrawCounts::materials);
        dirtyMaterial_ = true;
    }
    void SetLight(uint32_t index, const LightDesc& light) override {
        if (index >= kMaxLights) return;
        Flush();
        lights_[index] = light;
        dirtyLights_ = true;
    }
    void LightEnable(uint32_t index, bool enable) override {
        if (index >= kMaxLights) return;
        Flush();
        lightEnabled_[index] = enable;
        dirtyLights_ = true;
    }

    std::unique_ptr<DeviceTexture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                 PixelFormat format, Pool, RenderResult* result) override {
        const GlFormat* glFormat = FindGlFormat(format);
        RenderResult outcome = RenderResult::Ok;
        if (!glFormat || width == 0 || height == 0 || levels == 0 || levels > 32) outcome = RenderResult::InvalidCall;
        else if (width > caps_.maxTextureWidth || height > caps_.maxTextureHeight) outcome = RenderResult::NotAvailable;
        if (result) *result = outcome;
        if (outcome != RenderResult::Ok) return nullptr;
        Flush();
        auto texture = std::make_unique<GlTexture>(context_, width, height, levels, *glFormat);
        boundTexture_ = 0;
        dirtyTexture_ = true;
        return texture;
    }

    RenderResult CopyTextureLevel(DeviceTexture& source, uint32_t sourceLevel, DeviceTexture& target,
                                  uint32_t targetLevel) override {
        auto& from = static_cast<GlTexture&>(source);
        auto& to = static_cast<GlTexture&>(target);
        const auto* a = from.GetLevel(sourceLevel);
        const auto* b = to.GetLevel(targetLevel);
        if (!a || !b || a->width != b->width || a->height != b->height || from.Format() != to.Format())
            return RenderResult::InvalidCall;
        Flush();
        std::vector<uint8_t> pixels(from.LevelBytes(a->width, a->height));
        from.ReadLevel(sourceLevel, pixels.data());
        to.WriteLevel(targetLevel, pixels.data());
        return RenderResult::Ok;
    }

    std::unique_ptr<DeviceVertexBuffer> CreateVertexBuffer(uint32_t bytes, uint32_t usage, VertexFormat format,
                                                           Pool, RenderResult* result) override {
        if (result) *result = bytes ? RenderResult::Ok : RenderResult::InvalidCall;
        if (!bytes) return nullptr;
        return std::make_unique<GlVertexBuffer>(context_, bytes, usage, format);
    }
    std::unique_ptr<DeviceIndexBuffer> CreateIndexBuffer(uint32_t bytes, uint32_t usage, IndexFormat format,
                                                         Pool, RenderResult* result) override {
        if (result) *result = bytes ? RenderResult::Ok : RenderResult::InvalidCall;
        if (!bytes) return nullptr;
        return std::make_unique<GlIndexBuffer>(context_, bytes, usage, format);
    }

    void SetVertexFormat(VertexFormat format) override {
        if (vertexFormat_ == format) return;
        Flush();
        vertexFormat_ = format;
    }
    VertexFormat GetVertexFormat() const override { return vertexFormat_; }
    void SetStreamSource(DeviceVertexBuffer* buffer, uint32_t stride) override {
        stream_ = static_cast<GlVertexBuffer*>(buffer);
        streamStride_ = stride;
    }
    void SetIndices(DeviceIndexBuffer* buffer, uint32_t baseVertex) override {
        indices_ = static_cast<GlIndexBuffer*>(buffer);
        baseVertex_ = baseVertex;
    }

    RenderResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t count) override {
        if (!stream_ || !streamStride_) return RenderResult::InvalidCall;
        uint32_t vertices = PrimitiveVertexCount(type, count);
        if (uint64_t(startVertex + vertices) * streamStride_ > stream_->Size()) return RenderResult::InvalidCall;
        if (!vertices) return RenderResult::Ok;
        Flush();
        Prepare(stream_->Data() + size_t(startVertex) * streamStride_, streamStride_);
        glDrawArrays(PrimitiveToGl(type), 0, GLsizei(vertices));
        CountDraw(count, vertices);
        return RenderResult::Ok;
    }

    RenderResult DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t startIndex, uint32_t count) override {
        if (!stream_ || !indices_ || !streamStride_) return RenderResult::InvalidCall;
        uint32_t indexBytes = indices_->Format() == IndexFormat::Index16 ? 2 : 4;
        uint32_t indexCount = PrimitiveVertexCount(type, count);
        if (uint64_t(startIndex + indexCount) * indexBytes > indices_->Size()) return RenderResult::InvalidCall;
        if (uint64_t(baseVertex_ + minIndex + vertexCount) * streamStride_ > stream_->Size())
            return RenderResult::InvalidCall;
        if (!indexCount) return RenderResult::Ok;
        // Indices outside the promised range would read past the buffer: refuse them.
        const uint8_t* indexData = indices_->Data() + size_t(startIndex) * indexBytes;
        if (!IndicesInRange(indexData, indices_->Format(), indexCount, minIndex, vertexCount))
            return RenderResult::InvalidCall;
        const IndexedDraw draw{stream_, indices_, baseVertex_, streamStride_, type, startIndex, indexCount,
                               minIndex, minIndex + vertexCount, count};
        if (!pending_.Takes(draw)) {
            Flush();
            pending_ = draw;
        }
        return RenderResult::Ok;
    }

    RenderResult DrawPrimitiveUP(PrimitiveType type, uint32_t count, const void* vertices, uint32_t stride) override {
        if (!vertices || !stride) return RenderResult::InvalidCall;
        uint32_t n = PrimitiveVertexCount(type, count);
        if (!n) return RenderResult::Ok;
        const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
        // Screen quads and triangles gather into one list until a state changes.
        if ((vertexFormat_ & VertexTransformed) &&
            ((type == PrimitiveType::TriangleStrip && count == 2) || type == PrimitiveType::TriangleList)) {
            FlushIndexed();
            if (batchStride_ != stride || batchVertices_ >= kMaxBatchVertices) Flush();
            batchStride_ = stride;
            if (type == PrimitiveType::TriangleList) {
                batch_.insert(batch_.end(), bytes, bytes + size_t(n) * stride);
                batchVertices_ += n;
            } else {
                // The strip's second triangle keeps the first one's winding as (2, 1, 3).
                static const int kOrder[6] = {0, 1, 2, 2, 1, 3};
                for (int index : kOrder) batch_.insert(batch_.end(), bytes + index * stride, bytes + (index + 1) * stride);
                batchVertices_ += 6;
            }
            return RenderResult::Ok;
        }
        Flush();
        Prepare(bytes, stride);
        glDrawArrays(PrimitiveToGl(type), 0, GLsizei(n));
        CountDraw(count, n);
        return RenderResult::Ok;
    }

    // Part of the way through a frame (by the count of the frame before) the draws so far go to
    // the driver, so that a rasteriser working on threads of its own fills them while the rest
    // of the frame is given, instead of starting on the whole frame at the present.
    void CountDraw(uint32_t primitives, uint32_t vertices) {
        if (++drawsThisFrame_ == handOverAt_) glFlush();
        if (!countingDraws_) return;
        ++frameDraws_.draws;
        frameDraws_.primitives += primitives;
        frameDraws_.vertices += vertices;
    }
    void Tally(uint64_t DrawCounts::*counter) {
        if (countingDraws_) ++(frameDraws_.*counter);
    }

    void Forget(GlTexture* texture) {
        for (GlTexture*& slot : textures_) {
            if (slot != texture) continue;
            Flush();
            slot = nullptr;
            dirtyTexture_ = true;
        }
        if (boundTexture_ == texture->Name()) boundTexture_ = 0;
    }

    // An upload or read bound another texture object: bind again before the next draw.
    void BindingChanged() {
        boundTexture_ = 0;
        dirtyTexture_ = true;
    }

    // Hands over the draw that waits for more of its indices.
    void FlushIndexed() {
        if (!pending_.indexCount) return;
        const IndexedDraw draw = pending_;
        pending_ = IndexedDraw{};
        const uint32_t indexBytes = draw.indices->Format() == IndexFormat::Index16 ? 2 : 4;
        Prepare(draw.stream->Data() + size_t(draw.baseVertex) * draw.stride, draw.stride);
        DrawElements(draw.type, draw.indexCount, draw.indices->Format(),
                     draw.indices->Data() + size_t(draw.startIndex) * indexBytes, draw.lowVertex,
                     draw.endVertex - draw.lowVertex);
        CountDraw(draw.primitives, draw.indexCount);
    }
    void BufferChanging(const void* buffer) {
        if (pending_.stream == buffer || pending_.indices == buffer) FlushIndexed();
    }

    // Draws what waits: the gathered screen triangles or the indexed draw.
    void Flush() {
        FlushIndexed();
        if (!batchVertices_) return;
        const uint32_t n = batchVertices_;
        batchVertices_ = 0;
        Prepare(batch_.data(), batchStride_);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(n));
        batch_.clear();
        CountDraw(n / 3, n);
    }

    // Indices already checked to lie in [minIndex, minIndex + vertexCount): given the range, the
    // driver takes just those vertices instead of reading every index to find it.
    static void DrawElements(PrimitiveType type, uint32_t indexCount, IndexFormat format, const void* indices,
                             uint32_t minIndex, uint32_t vertexCount) {
        glDrawRangeElements(PrimitiveToGl(type), minIndex, minIndex + vertexCount - 1, GLsizei(indexCount),
                            format == IndexFormat::Index16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, indices);
    }

    RenderResult DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t count, const void* indices, IndexFormat indexFormat,
                                        const void* vertices, uint32_t stride) override {
        if (!vertices || !indices || !stride) return RenderResult::InvalidCall;
        uint32_t n = PrimitiveVertexCount(type, count);
        if (!n) return RenderResult::Ok;
        if (!IndicesInRange(static_cast<const uint8_t*>(indices), indexFormat, n, minIndex, vertexCount))
            return RenderResult::InvalidCall;
        Flush();
        Prepare(static_cast<const uint8_t*>(vertices), stride);
        DrawElements(type, n, indexFormat, indices, minIndex, vertexCount);
        CountDraw(count, n);
        return RenderResult::Ok;
    }

    bool ReadBackBuffer(FrameImage& out) override {
        Flush();
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window_, &width, &height);
        if (width <= 0 || height <= 0) return false;
        out.width = uint32_t(width);
        out.height = uint32_t(height);
        std::vector<uint32_t> rows(size_t(width) * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        out.pixels.resize(rows.size());
        // GL's rows run bottom-up; the frame's alpha is not part of the picture.
        for (int y = 0; y < height; ++y) {
            const uint32_t* source = &rows[size_t(height - 1 - y) * width];
            uint32_t* target = &out.pixels[size_t(y) * width];
            for (int x = 0; x < width; ++x) target[x] = source[x] | 0xff000000u;
        }
        return true;
    }

    void RequestFrameCapture(std::function<void(const FrameImage&)> callback) override {
        capture_ = std::move(callback);
    }

private:
    static bool IndicesInRange(const uint8_t* data, IndexFormat format, uint32_t count, uint32_t minIndex,
                               uint32_t vertexCount) {
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t index;
            if (format == IndexFormat::Index16) {
                uint16_t v;
                std::memcpy(&v, data + i * 2, 2);
                index = v;
            } else {
                std::memcpy(&index, data + i * 4, 4);
            }
            if (index < minIndex || index - minIndex >= vertexCount) return false;
        }
        return true;
    }

    struct GlRect {
        GLint x, y;
        GLsizei width, height;
    };

    struct DrawableSizes {
        int width, height;          // the window's drawable
        int backWidth, backHeight;  // the back buffer's
        bool Scaled() const { return backWidth > 0 && backHeight > 0 && (backWidth != width || backHeight != height); }
    };

    DrawableSizes Sizes() const {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window_, &width, &height);
        const int backWidth = parameters_.backBufferWidth > 0 ? int(parameters_.backBufferWidth) : width;
        const int backHeight = parameters_.backBufferHeight > 0 ? int(parameters_.backBufferHeight) : height;
        return {width, height, backWidth, backHeight};
    }

    // Places a back-buffer rectangle in the window's drawable, from the bottom. When the window
    // is not the back buffer's size (full screen on a larger desktop), the back buffer is scaled
    // to fit the drawable with its aspect kept, centred between bars.
    GlRect ToDrawable(const Viewport& viewport) const {
        const DrawableSizes sizes = Sizes();
        const auto [width, height, backWidth, backHeight] = sizes;
        if (!sizes.Scaled()) {
            return {GLint(viewport.x), GLint(height) - GLint(viewport.y) - GLint(viewport.height),
                    GLsizei(viewport.width), GLsizei(viewport.height)};
        }
        const FitRect fit = FitInside(backWidth, backHeight, width, height);
        const double sx = double(fit.width) / backWidth, sy = double(fit.height) / backHeight;
        const GLint left = fit.x + GLint(viewport.x * sx + 0.5);
        const GLint right = fit.x + GLint((viewport.x + viewport.width) * sx + 0.5);
        const GLint top = fit.y + GLint(viewport.y * sy + 0.5);
        const GLint bottom = fit.y + GLint((viewport.y + viewport.height) * sy + 0.5);
        return {left, GLint(height) - bottom, GLsizei(right - left), GLsizei(bottom - top)};
    }

    void MarkDirty(RenderState state) {
        switch (state) {
            case RenderState::Lighting:
            case RenderState::SpecularEnable:
            case RenderState::Ambient:
            case RenderState::ColorVertex:
            case RenderState::DiffuseMaterialSource:
            case RenderState::AmbientMaterialSource:
            case RenderState::SpecularMaterialSource:
            case RenderState::EmissiveMaterialSource:
            case RenderState::NormalizeNormals: dirtyMaterial_ = true; break;
            case RenderState::FogEnable:
            case RenderState::FogColor:
            case RenderState::FogTableMode:
            case RenderState::FogVertexMode:
            case RenderState::FogStart:
            case RenderState::FogEnd:
            case RenderState::RangeFogEnable: dirtyFog_ = true; break;
            default: dirtyRaster_ = true; break;
        }
    }

    void ResetStates() {
        for (uint32_t i = 0; i < uint32_t(RenderState::Count); ++i)
            renderStates_[i] = DefaultRenderState(RenderState(i));
        for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
            for (uint32_t i = 0; i < uint32_t(TextureStageState::Count); ++i)
                stageStates_[stage][i] = DefaultTextureStageState(stage, TextureStageState(i));
            textures_[stage] = nullptr;
        }
        static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (auto& transform : transforms_) std::memcpy(transform, identity, sizeof(identity));
        material_ = MaterialDesc{};
        for (uint32_t i = 0; i < kMaxLights; ++i) {
            lights_[i] = LightDesc{};
            lightEnabled_[i] = false;
        }
        vertexFormat_ = 0;
        stream_ = nullptr;
        indices_ = nullptr;
        scissorOn_ = false;
        SDL_GL_SetSwapInterval(parameters_.presentInterval == PresentInterval::One ? 1 : 0);

        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        separateSpecular_ = true;
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glEnableClientState(GL_VERTEX_ARRAY);
        int width = int(parameters_.backBufferWidth), height = int(parameters_.backBufferHeight);
        if (width <= 0 || height <= 0) SDL_GL_GetDrawableSize(window_, &width, &height);
        SetViewport(Viewport{0, 0, uint32_t(width), uint32_t(height), 0.0f, 1.0f});
        dirtyRaster_ = dirtyMaterial_ = dirtyLights_ = dirtyFog_ = true;
        dirtyTexture_ = dirtyMatrices_ = true;
        lastTransformed_ = -1;
        boundTexture_ = 0;
    }

    uint32_t State(RenderState state) const { return renderStates_[uint32_t(state)]; }
    uint32_t Stage(TextureStageState state) const { return stageStates_[0][uint32_t(state)]; }

    static void Toggle(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

    void ApplyRaster() {
        Toggle(GL_DEPTH_TEST, State(RenderState::ZEnable) != 0);
        glDepthMask(State(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
        glDepthFunc(CompareToGl(State(RenderState::ZFunc)));
        GLenum fill = State(RenderState::FillMode) == uint32_t(FillMode::Point)       ? GL_POINT
                      : State(RenderState::FillMode) == uint32_t(FillMode::Wireframe) ? GL_LINE
                                                                                       : GL_FILL;
        glPolygonMode(GL_FRONT_AND_BACK, fill);
        glShadeModel(State(RenderState::ShadeMode) == uint32_t(ShadeMode::Flat) ? GL_FLAT : GL_SMOOTH);
        Toggle(GL_DITHER, State(RenderState::DitherEnable) != 0);
        switch (CullMode(State(RenderState::CullMode))) {
            case CullMode::CounterClockwise: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
            case CullMode::Clockwise: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
            default: glDisable(GL_CULL_FACE); break;
        }
        Toggle(GL_BLEND, State(RenderState::AlphaBlendEnable) != 0);
        glBlendFunc(BlendToGl(State(RenderState::SrcBlend)), BlendToGl(State(RenderState::DestBlend)));
        Toggle(GL_ALPHA_TEST, State(RenderState::AlphaTestEnable) != 0);
        glAlphaFunc(CompareToGl(State(RenderState::AlphaFunc)), float(State(RenderState::AlphaRef) & 0xff) / 255.0f);
        Toggle(GL_STENCIL_TEST, State(RenderState::StencilEnable) != 0);
        glStencilFunc(CompareToGl(State(RenderState::StencilFunc)), GLint(State(RenderState::StencilRef)),
                      State(RenderState::StencilMask));
        glStencilOp(StencilOpToGl(State(RenderState::StencilFail)), StencilOpToGl(State(RenderState::StencilZFail)),
                    StencilOpToGl(State(RenderState::StencilPass)));
        glStencilMask(State(RenderState::StencilWriteMask));
        uint32_t write = State(RenderState::ColorWriteEnable);
        glColorMask((write & ColorWriteRed) != 0, (write & ColorWriteGreen) != 0, (write & ColorWriteBlue) != 0,
                    (write & ColorWriteAlpha) != 0);
        ApplyScissor();
    }

    // A scaled back buffer's pixel edges fall between drawable pixels: the scissor takes one
    // drawable pixel more on each side, never less than the rectangle.
    void ApplyScissor() {
        if (!scissorOn_) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        const GlRect area = ToDrawable(Viewport{scissor_.x, scissor_.y, scissor_.width, scissor_.height});
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x - 1, area.y - 1, area.width + 2, area.height + 2);
    }

    // The material colour that the vertex colour stands in for while lit, or 0. GL tracks one
    // (or ambient and diffuse together); when more are asked for, the first in this order wins
    // and the rest come from the material. The vertex formats carry no second colour, so that
    // source always means the material.
    GLenum ColorMaterialMode(VertexFormat format) const {
        if (!(format & VertexDiffuse) || !State(RenderState::ColorVertex)) return 0;
        auto fromVertex = [this](RenderState source) {
            return State(source) == uint32_t(MaterialSource::Color1);
        };
        const bool diffuse = fromVertex(RenderState::DiffuseMaterialSource);
        const bool ambient = fromVertex(RenderState::AmbientMaterialSource);
        if (diffuse && ambient) return GL_AMBIENT_AND_DIFFUSE;
        if (diffuse) return GL_DIFFUSE;
        if (ambient) return GL_AMBIENT;
        if (fromVertex(RenderState::EmissiveMaterialSource)) return GL_EMISSION;
        // Specular light only shows while it is enabled.
        if (fromVertex(RenderState::SpecularMaterialSource) && State(RenderState::SpecularEnable)) return GL_SPECULAR;
        return 0;
    }

    // Whether lit vertices can have any specular light: it is enabled, the material's (or the
    // tracked vertex colour's) specular colour is not black and an enabled light has some.
    bool SpecularShows(GLenum tracked) const {
        if (!State(RenderState::SpecularEnable)) return false;
        const ColorValue& own = material_.specular;
        if (tracked != GL_SPECULAR && own.r == 0.0f && own.g == 0.0f && own.b == 0.0f) return false;
        for (uint32_t i = 0; i < kMaxLights; ++i) {
            const ColorValue& light = lights_[i].specular;
            if (lightEnabled_[i] && (light.r != 0.0f || light.g != 0.0f || light.b != 0.0f)) return true;
        }
        return false;
    }

    void ApplyMatrices(bool transformed) {
        glMatrixMode(GL_PROJECTION);
        if (transformed) {
            // Pixels (y down, whole numbers at pixel centres) of the whole target, as the
            // viewport sees them; depth as given. A centre exactly on a top edge is inside and
            // one on a bottom edge outside: the small lift makes GL break such ties that way.
            // Scaled to a larger drawable, the picture is the back buffer's stretched: a quad on
            // whole coordinates covers its pixels' areas there, so nothing is moved (moved, the
            // first row and column of the drawable would stay uncovered).
            const float half = Sizes().Scaled() ? 0.0f : 0.5f;
            const float left = float(viewport_.x) - half, top = float(viewport_.y) - half + kTieLift;
            const float w = float(viewport_.width), h = float(viewport_.height);
            const float m[16] = {2.0f / w, 0, 0, 0,
                                 0, -2.0f / h, 0, 0,
                                 0, 0, 2.0f, 0,
                                 -1.0f - 2.0f * left / w, 1.0f + 2.0f * top / h, -1.0f, 1.0f};
            glLoadMatrixf(m);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        } else {
            const float* p = transforms_[2];
            float m[16];
            // Row-vector P followed by z' = 2z - w.
            for (int row = 0; row < 4; ++row) {
                m[row * 4 + 0] = p[row * 4 + 0];
                m[row * 4 + 1] = p[row * 4 + 1];
                m[row * 4 + 2] = 2.0f * p[row * 4 + 2] - p[row * 4 + 3];
                m[row * 4 + 3] = p[row * 4 + 3];
            }
            glLoadMatrixf(m);
            glMatrixMode(GL_MODELVIEW);
            float worldView[16];
            Multiply(worldView, transforms_[0], transforms_[1]);
            glLoadMatrixf(worldView);
        }
    }

    static void Multiply(float* out, const float* a, const float* b) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out[r * 4 + c] = a[r * 4 + 0] * b[0 * 4 + c] + a[r * 4 + 1] * b[1 * 4 + c] +
                                 a[r * 4 + 2] * b[2 * 4 + c] + a[r * 4 + 3] * b[3 * 4 + c];
    }

    void ApplyLights() {
        // Directions and positions are in world space: give them under the view matrix alone.
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixf(transforms_[1]);
        for (uint32_t i = 0; i < kMaxLights; ++i) {
            GLenum light = GL_LIGHT0 + i;
            if (!lightEnabled_[i]) {
                glDisable(light);
                continue;
            }
            const LightDesc& l = lights_[i];
            glEnable(light);
            const float diffuse[4] = {l.diffuse.r, l.diffuse.g, l.diffuse.b, l.diffuse.a};
            const float specular[4] = {l.specular.r, l.specular.g, l.specular.b, l.specular.a};
            const float ambient[4] = {l.ambient.r, l.ambient.g, l.ambient.b, l.ambient.a};
            glLightfv(light, GL_DIFFUSE, diffuse);
            glLightfv(light, GL_SPECULAR, specular);
            glLightfv(light, GL_AMBIENT, ambient);
            if (l.type == LightType::Directional) {
                const float toLight[4] = {-l.direction[0], -l.direction[1], -l.direction[2], 0.0f};
                glLightfv(light, GL_POSITION, toLight);
                glLightf(light, GL_SPOT_CUTOFF, 180.0f);
                glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
                glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
                glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
            } else {
                const float position[4] = {l.position[0], l.position[1], l.position[2], 1.0f};
                glLightfv(light, GL_POSITION, position);
                glLightf(light, GL_CONSTANT_ATTENUATION, l.attenuation0);
                glLightf(light, GL_LINEAR_ATTENUATION, l.attenuation1);
                glLightf(light, GL_QUADRATIC_ATTENUATION, l.attenuation2);
                if (l.type == LightType::Spot) {
                    glLightfv(light, GL_SPOT_DIRECTION, l.direction);
                    glLightf(light, GL_SPOT_CUTOFF, std::min(90.0f, l.phi * 0.5f * 57.29578f));
                    glLightf(light, GL_SPOT_EXPONENT, std::clamp(l.falloff, 0.0f, 128.0f));
                } else {
                    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
                }
            }
        }
        glPopMatrix();
    }

    void ApplyMaterial() {
        const bool specular = State(RenderState::SpecularEnable) != 0;
        const float diffuse[4] = {material_.diffuse.r, material_.diffuse.g, material_.diffuse.b, material_.diffuse.a};
        const float ambient[4] = {material_.ambient.r, material_.ambient.g, material_.ambient.b, material_.ambient.a};
        const float specularColor[4] = {specular ? material_.specular.r : 0.0f, specular ? material_.specular.g : 0.0f,
                                      specular ? material_.specular.b : 0.0f, material_.specular.a};
        const float emissive[4] = {material_.emissive.r, material_.emissive.g, material_.emissive.b,
                                   material_.emissive.a};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specularColor);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emissive);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material_.power, 0.0f, 128.0f));
        float global[4];
        ArgbToFloats(State(RenderState::Ambient), global);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, global);
    }

    void ApplyFog() {
        float color[4];
        ArgbToFloats(State(RenderState::FogColor), color);
        glFogfv(GL_FOG_COLOR, color);
        glFogf(GL_FOG_START, BitsFloat(State(RenderState::FogStart)));
        glFogf(GL_FOG_END, BitsFloat(State(RenderState::FogEnd)));
    }

    void ApplyTexture() {
        GlTexture* texture = textures_[0];
        const bool colorOn = Stage(TextureStageState::ColorOp) != uint32_t(TextureOp::Disable);
        if (!texture || !colorOn) {
            // No picture: the vertex (or lit) colour passes through unchanged.
            glDisable(GL_TEXTURE_2D);
            return;
        }
        glEnable(GL_TEXTURE_2D);
        texture->BlankUnwritten();
        if (boundTexture_ != texture->Name()) {
            glBindTexture(GL_TEXTURE_2D, texture->Name());
            boundTexture_ = texture->Name();
        }
        GLint wrapS = AddressToGl(Stage(TextureStageState::AddressU));
        GLint wrapT = AddressToGl(Stage(TextureStageState::AddressV));
        if (texture->wrapS != wrapS) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture->wrapS = wrapS);
        if (texture->wrapT != wrapT) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture->wrapT = wrapT);
        const bool magPoint = Stage(TextureStageState::MagFilter) == uint32_t(TextureFilter::Point);
        const bool minPoint = Stage(TextureStageState::MinFilter) == uint32_t(TextureFilter::Point);
        const uint32_t mip = texture->LevelCount() > 1 ? Stage(TextureStageState::MipFilter) : 0;
        GLint magFilter = magPoint ? GL_NEAREST : GL_LINEAR;
        GLint minFilter = mip == uint32_t(TextureFilter::Linear)
                              ? (minPoint ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR)
                          : mip == uint32_t(TextureFilter::Point)
                              ? (minPoint ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST)
                              : (minPoint ? GL_NEAREST : GL_LINEAR);
        if (texture->magFilter != magFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->magFilter = magFilter);
        if (texture->minFilter != minFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->minFilter = minFilter);
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, BitsFloat(Stage(TextureStageState::MipMapLodBias)));

        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        ApplyCombiner(false, Stage(TextureStageState::ColorOp), Stage(TextureStageState::ColorArg1),
                      Stage(TextureStageState::ColorArg2));
        uint32_t alphaOp = Stage(TextureStageState::AlphaOp);
        if (alphaOp == uint32_t(TextureOp::Disable)) alphaOp = uint32_t(TextureOp::SelectArg2);  // current alpha
        ApplyCombiner(true, alphaOp, Stage(TextureStageState::AlphaArg1), Stage(TextureStageState::AlphaArg2));
    }

    static GLenum ArgSource(uint32_t arg) {
        switch (arg & TextureArgSourceMask) {
            case TextureArgTexture: return GL_TEXTURE;
            case TextureArgTFactor: return GL_CONSTANT;
            case TextureArgDiffuse:
            case TextureArgCurrent:  // stage 0: current is the diffuse colour
            default: return GL_PRIMARY_COLOR;
        }
    }

    static GLenum ArgOperand(uint32_t arg, bool alpha) {
        const bool complement = (arg & TextureArgComplement) != 0;
        if (alpha || (arg & TextureArgAlphaReplicate))
            return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
        return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    }

    static void ApplyCombiner(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2) {
        const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
        const GLenum source0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB;
        const GLenum source1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
        const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
        const GLenum operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
        const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
        GLenum mode = GL_MODULATE;
        float factor = 1.0f;
        uint32_t first = arg1, second = arg2;
        switch (TextureOp(op)) {
            case TextureOp::SelectArg1: mode = GL_REPLACE; break;
            case TextureOp::SelectArg2: mode = GL_REPLACE; first = arg2; break;
            case TextureOp::Modulate2X: factor = 2.0f; break;
            case TextureOp::Modulate4X: factor = 4.0f; break;
            case TextureOp::Add: mode = GL_ADD; break;
            default: break;
        }
        glTexEnvi(GL_TEXTURE_ENV, combine, GLint(mode));
        glTexEnvi(GL_TEXTURE_ENV, source0, GLint(ArgSource(first)));
        glTexEnvi(GL_TEXTURE_ENV, operand0, GLint(ArgOperand(first, alpha)));
        glTexEnvi(GL_TEXTURE_ENV, source1, GLint(ArgSource(second)));
        glTexEnvi(GL_TEXTURE_ENV, operand1, GLint(ArgOperand(second, alpha)));
        glTexEnvf(GL_TEXTURE_ENV, scale, factor);
    }

    // Turns the kept states into GL state and points the arrays at the vertices.
    void Prepare(const uint8_t* vertices, uint32_t stride) {
        const VertexFormat format = vertexFormat_;
        const bool transformed = (format & VertexTransformed) != 0;
        if (dirtyRaster_) {
            ApplyRaster();
            dirtyRaster_ = false;
        }
        if (dirtyMatrices_ || lastTransformed_ != int(transformed)) {
            ApplyMatrices(transformed);
            dirtyMatrices_ = false;
            lastTransformed_ = int(transformed);
        }
        const bool lighting = !transformed && State(RenderState::Lighting) != 0 && (format & VertexNormal);
        Toggle(GL_LIGHTING, lighting);
        // Off before the material is given again: GL ignores the tracked colour's part of a
        // material while colour material is on.
        glDisable(GL_COLOR_MATERIAL);
        if (lighting) {
            if (dirtyLights_) {
                ApplyLights();
                dirtyLights_ = false;
            }
            if (dirtyMaterial_) {
                ApplyMaterial();
                dirtyMaterial_ = false;
            }
            const GLenum tracked = ColorMaterialMode(format);
            if (tracked) {
                glColorMaterial(GL_FRONT_AND_BACK, tracked);
                glEnable(GL_COLOR_MATERIAL);
                dirtyMaterial_ = true;  // colour material overwrites the material colours
            }
            Toggle(GL_NORMALIZE, State(RenderState::NormalizeNormals) != 0);
            // Specular light is added after the texture only while there can be some: a zero
            // sum adds nothing, and leaving it out spares the rasteriser a colour per pixel.
            const bool separate = SpecularShows(tracked);
            if (separate != separateSpecular_) {
                glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, separate ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
                separateSpecular_ = separate;
            }
        }
        const bool fog = !transformed && State(RenderState::FogEnable) != 0 &&
                         (State(RenderState::FogTableMode) != uint32_t(FogMode::None) ||
                          State(RenderState::FogVertexMode) != uint32_t(FogMode::None));
        Toggle(GL_FOG, fog);
        if (fog && dirtyFog_) {
            ApplyFog();
            dirtyFog_ = false;
        }
        if (dirtyTexture_) {
            ApplyTexture();
            dirtyTexture_ = false;
        }

        uint32_t offset = 0;
        glVertexPointer(3, GL_FLOAT, GLsizei(stride), vertices);
        offset += transformed ? 16 : ((format & VertexPosition) ? 12 : 0);
        if (format & VertexNormal) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, GLsizei(stride), vertices + offset);
            offset += 12;
        } else {
            glDisableClientState(GL_NORMAL_ARRAY);
        }
        if (format & VertexDiffuse) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(stride), vertices + offset);
            offset += 4;
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        if (format & VertexTex1) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), vertices + offset);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }

    SDL_Window* window_;
    std::shared_ptr<GlContext> context_;
    PresentParameters parameters_;
    DeviceCaps caps_;
    uint32_t renderStates_[uint32_t(RenderState::Count)] = {};
    uint32_t stageStates_[kMaxTextureStages][uint32_t(TextureStageState::Count)] = {};
    GlTexture* textures_[kMaxTextureStages] = {};
    float transforms_[3][16] = {};
    Viewport viewport_;
    int placedWidth_ = 0, placedHeight_ = 0;   // the drawable's size when the viewport was placed
    MaterialDesc material_;
    LightDesc lights_[kMaxLights];
    bool lightEnabled_[kMaxLights] = {};
    VertexFormat vertexFormat_ = 0;
    GlVertexBuffer* stream_ = nullptr;
    uint32_t streamStride_ = 0;
    GlIndexBuffer* indices_ = nullptr;
    uint32_t baseVertex_ = 0;
    bool dirtyRaster_ = true, dirtyMaterial_ = true, dirtyLights_ = true;
    bool scissorOn_ = false;
    PixelRect scissor_;
    bool separateSpecular_ = true;   // the light model's colour control
    bool dirtyFog_ = true, dirtyTexture_ = true, dirtyMatrices_ = true;
    int lastTransformed_ = -1;
    GLuint boundTexture_ = 0;
    std::function<void(const FrameImage&)> capture_;
    GLsync pendingFrame_ = nullptr;   // the fence after the last presented frame
    std::vector<uint8_t> batch_;
    uint32_t batchStride_ = 0;
    uint32_t batchVertices_ = 0;
    int drawsThisFrame_ = 0;
    int handOverAt_ = 0;   // the draw after which the frame so far is handed over; 0: none
    FrameQuery fragmentQueries_[2] = {{GL_SAMPLES_PASSED}, {kFragmentShaderInvocations}};
    bool countingFragments_ = false;   // the queries run over the frame being drawn
    bool hasFragmentCounts_ = false;
    bool countingDraws_ = false;
    DrawCounts frameDraws_;   // the frame being drawn, while counting
    DrawCounts lastDraws_;    // the frame presented last while counting
    bool hasDrawCounts_ = false;
    IndexedDraw pending_;   // the indexed draw not yet handed over; none while its count is 0
};

void BufferChanging(GlContext& context, const void* buffer) {
    if (context.device) context.device->BufferChanging(buffer);
}

GlTexture::~GlTexture() {
    // A texture deleted while still set draws nothing more.
    if (context_->device) context_->device->Forget(this);
    if (context_->alive) glDeleteTextures(1, &name_);
}

void GlTexture::Bind() {
    glBindTexture(GL_TEXTURE_2D, name_);
    if (context_->device) context_->device->BindingChanged();
}

RenderResult GlTexture::Unlock(uint32_t level) {
    if (level >= levels_.size() || !levels_[level].isLocked) return RenderResult::InvalidCall;
    Level& data = levels_[level];
    // Screen triangles already given still draw with the old picture.
    if (context_->device) context_->device->Flush();
    WriteLevel(level, data.locked.get());
    data.isLocked = false;
    data.locked.reset();
    return RenderResult::Ok;
}

RenderResult GlTexture::Write(uint32_t level, const void* pixels, uint32_t pitch) {
    const uint32_t bytes = PixelFormatBytes(format_.format);
    if (!pixels || level >= levels_.size() || levels_[level].isLocked || !context_->alive || !bytes ||
        pitch < levels_[level].width * bytes || pitch % bytes)
        return RenderResult::InvalidCall;
    if (context_->device) context_->device->Flush();
    WriteLevel(level, static_cast<const uint8_t*>(pixels), pitch / bytes);
    return RenderResult::Ok;
}

bool SaveFrame(const std::string& path, const FrameImage& frame) {
    std::vector<uint8_t> image(frame.pixels.size() * 4);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const uint32_t p = frame.pixels[i];
        uint8_t* rgba = &image[i * 4];
        rgba[0] = uint8_t(p >> 16);
        rgba[1] = uint8_t(p >> 8);
        rgba[2] = uint8_t(p);
        rgba[3] = 255;
    }
    return SavePng(path, int(frame.width), int(frame.height), image.data(), false);
}

// "screenshot PATH": the next presented frame is saved there as a PNG picture.
void RegisterScreenshotStep(std::shared_ptr<GlContext> context) {
    RegisterScriptStep("screenshot", [context](System&, const ScriptStep& step, std::string& error) {
        if (step.args.size() != 1) {
            error = "screenshot takes one file name";
            return false;
        }
        if (!context->device) {
            error = "screenshot: no drawing device";
            return false;
        }
        const std::string path = step.args[0];
        context->device->RequestFrameCapture([path](const FrameImage& frame) {
            if (!SaveFrame(path, frame)) FailScript(CurrentSystem(), "screenshot: cannot write " + path);
        });
        return true;
    });
}

PixelFormat FormatFromSdl(uint32_t sdlFormat) {
    switch (sdlFormat) {
        case SDL_PIXELFORMAT_RGB888: return PixelFormat::X8R8G8B8;
        case SDL_PIXELFORMAT_ARGB8888: return PixelFormat::A8R8G8B8;
        case SDL_PIXELFORMAT_RGB24: return PixelFormat::R8G8B8;
        case SDL_PIXELFORMAT_RGB565: return PixelFormat::R5G6B5;
        case SDL_PIXELFORMAT_RGB555: return PixelFormat::X1R5G5B5;
        case SDL_PIXELFORMAT_ARGB1555: return PixelFormat::A1R5G5B5;
        case SDL_PIXELFORMAT_ARGB4444: return PixelFormat::A4R4G4B4;
        case SDL_PIXELFORMAT_UNKNOWN: return PixelFormat::Unknown;
        default: return SDL_BITSPERPIXEL(sdlFormat) >= 24 ? PixelFormat::X8R8G8B8 : PixelFormat::R5G6B5;
    }
}

// The query functions are GL 1.5's; without all of them no fragments are counted.
void LoadQueries(GlContext& context) {
    context.pipelineStatistics = SDL_GL_ExtensionSupported("GL_ARB_pipeline_statistics_query");
    context.genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
    context.deleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(SDL_GL_GetProcAddress("glDeleteQueries"));
    context.beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
    context.endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
    context.getQueryObjectuiv =
        reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    if (!context.deleteQueries || !context.beginQuery || !context.endQuery || !context.getQueryObjectuiv)
        context.genQueries = nullptr;
}

void WarmHeapForTextures();

class GlRenderSystem : public RenderSystem {
public:
    GlRenderSystem() = default;
    ~GlRenderSystem() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    RenderResult GetDesktopMode(DisplayMode& out) const override {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return RenderResult::NotAvailable;
        out = DisplayMode{uint32_t(mode.w), uint32_t(mode.h), uint32_t(mode.refresh_rate), FormatFromSdl(mode.format)};
        const DesktopArea area = DesktopAreaOf(static_cast<SDL_Window*>(CurrentSystem().NativeWindow()));
        int width = 0, height = 0;
        LargestFramedClient(area.usable, area.frame, width, height);
        out.windowAreaWidth = uint32_t(width);
        out.windowAreaHeight = uint32_t(height);
        return RenderResult::Ok;
    }

    uint32_t ModeCount() const override {
        int count = SDL_GetNumDisplayModes(0);
        return count > 0 ? uint32_t(count) : 0;
    }

    RenderResult GetMode(uint32_t index, DisplayMode& out) const override {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, int(index), &mode) != 0) return RenderResult::InvalidCall;
        out = DisplayMode{uint32_t(mode.w), uint32_t(mode.h), uint32_t(mode.refresh_rate), FormatFromSdl(mode.format)};
        return RenderResult::Ok;
    }

    RenderResult CheckDepthStencilMatch(PixelFormat, PixelFormat, PixelFormat depthFormat) const override {
        // The window's depth buffer is 24 bits with 8 of stencil, which serves every request
        // of at most that much.
        switch (depthFormat) {
            case PixelFormat::D16:
            case PixelFormat::D24X8:
            case PixelFormat::D24S8:
            case PixelFormat::D24X4S4:
            case PixelFormat::D15S1: return RenderResult::Ok;
            default: return RenderResult::NotAvailable;
        }
    }

    DeviceCaps Caps() const override { return GlCaps(); }

    std::unique_ptr<RenderDevice> CreateDevice(NativeWindow window, VertexProcessing, const PresentParameters& parameters,
                                               RenderResult* result) override {
        auto fail = [result](RenderResult why) -> std::unique_ptr<RenderDevice> {
            if (result) *result = why;
            return nullptr;
        };
        SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
        if (!sdlWindow || !(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL)) return fail(RenderResult::InvalidCall);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        auto context = std::make_shared<GlContext>();
        context->context = SDL_GL_CreateContext(sdlWindow);
        EndGlDriverPreload();
        if (!context->context) {
            std::fprintf(stderr, "OpenGL context: %s\n", SDL_GetError());
            return fail(RenderResult::NotAvailable);
        }
        SDL_GL_MakeCurrent(sdlWindow, context->context);
        context->alive = true;
        // A crash report names the drawing library's version.
        if (const GLubyte* version = glGetString(GL_VERSION))
            PublishLibraryVersion("OpenGL", reinterpret_cast<const char*>(version));
        if (SDL_GL_ExtensionSupported("GL_ARB_sync")) {
            context->fenceSync = reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
            context->clientWaitSync =
                reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
            context->deleteSync = reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
            if (!context->fenceSync || !context->clientWaitSync || !context->deleteSync) context->fenceSync = nullptr;
        }
        LoadQueries(*context);
        if (result) *result = RenderResult::Ok;
        auto device = std::make_unique<GlRenderDevice>(sdlWindow, context, parameters);
        context->device = device.get();
        RegisterScreenshotStep(context);
        WarmHeapForTextures();
        return device;
    }
};

// Mesa's software rasteriser takes a 64 KB buffer from the heap for every draw and gives it
// back when the draw is done. With glibc's default thresholds a give-back that leaves the top of
// the heap free returns those pages to the kernel, and the next draw faults in fresh zeroed
// ones: a frame of a hundred small models (a glued ball's tar blobs) then spends most of its
// time in page faults. The heap keeps up to 32 MB free instead (more than the part that
// WarmHeapForTextures warms, which then stays), and blocks under 4 MB come from it rather than
// from mappings of their own.
void KeepHeapForDraws() {
#ifdef __GLIBC__
    constexpr int kTrimThreshold = 32 << 20;
    constexpr int kMmapThreshold = 4 << 20;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
}

// The driver keeps a texture's pixels in heap memory that it zero-fills when the texture is
// made: in a fresh process every page of it is touched for the first time there, on the main
// thread, in the middle of a load (a 512 x 512 picture cost 3-11 ms of faults on a virtual
// machine). Once the first device is made, the next 28 MB of the heap, about what the textures
// and meshes of the game's loading screen take, are touched on a thread of their own and
// handed back, a block at a time, so that the loads take warm pages. Called on the thread that
// makes the textures: another thread's blocks would come from a heap of its own.
void WarmHeapForTextures() {
#ifdef __GLIBC__
    static bool warmed = false;
    if (warmed) return;
    warmed = true;
    constexpr size_t kWarmBlocks = 14, kWarmBlockBytes = size_t(2) << 20;
    std::vector<char*> blocks;
    for (size_t i = 0; i < kWarmBlocks; ++i)
        if (auto* block = static_cast<char*>(std::malloc(kWarmBlockBytes))) blocks.push_back(block);
    std::thread([blocks = std::move(blocks)] {
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        for (char* block : blocks) {
            const uintptr_t first = (uintptr_t(block) + page - 1) & ~(page - 1);
            const uintptr_t end = (uintptr_t(block) + kWarmBlockBytes) & ~(page - 1);
            // One call for all the block's pages where the kernel has it, a touch of each page where not.
            if (madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) != 0)
                for (uintptr_t at = first; at < end; at += page) *reinterpret_cast<volatile char*>(at) = 0;
            std::free(block);
        }
    }).detach();
#endif
}

}  // namespace

namespace {

GlRenderDevice* GlOf(RenderDevice& device) { return dynamic_cast<GlRenderDevice*>(&device); }
const GlRenderDevice* GlOf(const RenderDevice& device) { return dynamic_cast<const GlRenderDevice*>(&device); }

}  // namespace

bool CountFragments(RenderDevice& device, bool on) { return GlOf(device) ? GlOf(device)->CountFragments(on) : !on; }

bool LastFragmentCounts(const RenderDevice& device, FragmentCounts& out) {
    return GlOf(device) && GlOf(device)->LastFragmentCounts(out);
}

bool CountDraws(RenderDevice& device, bool on) { return GlOf(device) ? GlOf(device)->CountDraws(on) : !on; }

bool LastDrawCounts(const RenderDevice& device, DrawCounts& out) {
    return GlOf(device) && GlOf(device)->LastDrawCounts(out);
}

std::unique_ptr<RenderSystem> CreateGlRenderSystem() {
    KeepHeapForDraws();
    if (!StartSdlSubsystem(SDL_INIT_VIDEO)) {
        std::fprintf(stderr, "Video: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<GlRenderSystem>();
}

}  // namespace platform
