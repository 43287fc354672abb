/*
 * An in-memory render backend that rasterizes nothing: calls made through the device are written
 * to a shared RecordingBackend, and the state they set is mirrored there. RecordingRenderSystem
 * answers mode and format queries from the backend's config and creates the device, which in turn
 * creates textures and buffers backed by plain byte vectors. Countdown values in the config make
 * chosen calls fail, so a caller's error paths can be driven on purpose. RecordedState and the
 * query methods at the end then read the result: Diff compares two state snapshots, and the others
 * filter the call log. The log, the state, the lost flag and the live-object counters are all held
 * by the backend and not by the device.
 */
#include "platform/render/recording/RecordingRenderSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Consumes one unit of a failure budget. A counter of 2 makes the next two calls return true and
// leaves it at 0, after which every call returns false. Zero or negative means the failure is off.
bool Take(int& counter) {
    if (counter <= 0) return false;
    --counter;
    return true;
}

// A texture whose levels are byte arrays in main memory. It shares ownership of the backend
// because the destructor still writes to the live counter and to the bound texture slots, possibly
// after the device is gone.
class RecordingTexture : public DeviceTexture {
public:
    struct Level {
        uint32_t width, height;
        std::vector<uint8_t> bits;
        bool locked = false;
    };

    RecordingTexture(std::shared_ptr<RecordingBackend> backend, uint32_t width, uint32_t height, uint32_t levels,
                     PixelFormat format)
        : backend_(std::move(backend)), format_(format) {
        // Each level halves both sides and stops at 1, so 8x2 with four levels gives 8x2, 4x1, 2x1
        // and 1x1. The level count is taken as given: asking for more than the chain needs just
        // repeats 1x1.
        for (uint32_t i = 0; i < levels; ++i) {
            Level level{width, height, {}};
            // The cast widens the product before it is multiplied, and resize fills the new level
            // with zero bytes.
            level.bits.resize(size_t(width) * height * PixelFormatBytes(format));
            levels_.push_back(std::move(level));
            width = std::max(1u, width / 2);
            height = std::max(1u, height / 2);
        }
        ++backend_->liveTextures;
    }
    ~RecordingTexture() override {
        --backend_->liveTextures;
        // State slots hold plain pointers, so every stage still bound to this texture is cleared
        // here; otherwise a later draw would log a dangling address. Calls already in the log keep
        // the old address, which is then good only for comparing identity.
        for (const DeviceTexture*& slot : backend_->state.textures)
            if (slot == this) slot = nullptr;
    }

    uint32_t LevelCount() const override { return uint32_t(levels_.size()); }
    bool LevelDesc(uint32_t level, uint32_t& width, uint32_t& height, PixelFormat& format) const override {
        if (level >= levels_.size()) return false;
        width = levels_[level].width;
        height = levels_[level].height;
        format = format_;
        return true;
    }
    // Hands out the whole level; the flags argument is ignored. Rows are packed without padding,
    // so a level 5 pixels wide at 2 bytes per pixel has a pitch of 10. The pointer goes straight
    // into the level's storage, so writes are visible at once and not only after Unlock.
    RenderResult Lock(uint32_t level, LockedRect& out, uint32_t) override {
        if (level >= levels_.size()) return RenderResult::InvalidCall;
        levels_[level].locked = true;
        out.bits = levels_[level].bits.data();
        out.pitch = levels_[level].width * PixelFormatBytes(format_);
        return RenderResult::Ok;
    }
    // Fails unless the level is currently locked, so an unbalanced Unlock shows up as InvalidCall.
    RenderResult Unlock(uint32_t level) override {
        if (level >= levels_.size() || !levels_[level].locked) return RenderResult::InvalidCall;
        levels_[level].locked = false;
        return RenderResult::Ok;
    }
    // Gives null for a level out of range; CopyTextureLevel relies on this for its range check.
    Level* GetLevel(uint32_t level) { return level < levels_.size() ? &levels_[level] : nullptr; }
    PixelFormat Format() const { return format_; }

private:
    std::shared_ptr<RecordingBackend> backend_;
    PixelFormat format_;
    std::vector<Level> levels_;
};

// Shared storage for vertex and index buffers, with Base supplying the device interface. The
// counter passed in is held by reference and decremented in the destructor, so whatever owns it
// must outlive the buffer.
template <class Base, class FormatType>
class RecordingBuffer : public Base {
public:
    RecordingBuffer(int& live, uint32_t bytes, uint32_t usage, FormatType format)
        : live_(live), data_(bytes), usage_(usage), format_(format) { ++live_; }
    ~RecordingBuffer() override { --live_; }
    uint32_t Size() const override { return uint32_t(data_.size()); }
    FormatType Format() const override { return format_; }
    RenderResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t) override {
        // The offset is tested before the subtraction, which therefore cannot wrap below zero. In
        // a 100-byte buffer with offset 60, a size of 40 passes and 41 fails. A size of 0 skips
        // the length test, so it is accepted at any offset up to and including the end. A second
        // Lock before Unlock is refused.
        if (!data || offset > data_.size() || (size && size > data_.size() - offset) || locked_)
            return RenderResult::InvalidCall;
        locked_ = true;
        *data = data_.data() + offset;
        return RenderResult::Ok;
    }
    RenderResult Unlock() override {
        if (!locked_) return RenderResult::InvalidCall;
        locked_ = false;
        return RenderResult::Ok;
    }
    uint32_t UsageFlags() const { return usage_; }
    const uint8_t* Data() const { return data_.data(); }

private:
    // Refers to liveVertexBuffers or liveIndexBuffers in the backend, depending on which create
    // call made the buffer.
    int& live_;
    std::vector<uint8_t> data_;
    uint32_t usage_;
    FormatType format_;
    bool locked_ = false;
};

// Only the vertex interface needs Usage(), so it is added here on top of UsageFlags(); index
// buffers use the template directly.
class RecordingVertexBuffer : public RecordingBuffer<DeviceVertexBuffer, VertexFormat> {
public:
    using RecordingBuffer::RecordingBuffer;
    uint32_t Usage() const override { return UsageFlags(); }
};
using RecordingIndexBuffer = RecordingBuffer<DeviceIndexBuffer, IndexFormat>;

// The device side of the recorder. Setters log the call and then update the mirrored state, while
// getters read that state and log nothing. Setters given an out-of-range index or enum return
// before logging, so such calls leave no trace in either place.
class RecordingRenderDevice : public RenderDevice {
public:
    RecordingRenderDevice(std::shared_ptr<RecordingBackend> backend, const PresentParameters& parameters)
        : backend_(std::move(backend)), parameters_(parameters) {
        // The state belongs to the backend, so creating a device wipes whatever an earlier device
        // on the same backend had set.
        backend_->state.SetDefaults(parameters.backBufferWidth, parameters.backBufferHeight);
    }

    DeviceCaps Caps() const override { return backend_->config.caps; }

    RenderResult BeginScene() override { return Simple(RecordedKind::BeginScene); }
    RenderResult EndScene() override { return Simple(RecordedKind::EndScene); }

    RenderResult Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override {
        RecordedCall& call = Log(RecordedKind::Clear);
        call.id = flags;
        call.value = argb;
        call.z = z;
        call.extra = stencil;
        // The viewport in force is stored with the call, so a Clear can be judged later without
        // replaying the viewport changes before it.
        call.viewport = backend_->state.viewport;
        return RenderResult::Ok;
    }

    // Once lost, the device keeps returning DeviceLost until a Reset succeeds or a new device is
    // created. With loseDeviceAtPresent at 1, the first Present fails, and after a successful
    // Reset the next one works.
    RenderResult Present() override {
        RecordedCall& call = Log(RecordedKind::Present);
        // The lost flag is tested first, so repeated Presents on a lost device do not use up the
        // counter. A pending capture is also left waiting, because this path returns before
        // reaching it.
        if (backend_->deviceLost || Take(backend_->config.loseDeviceAtPresent)) {
            backend_->deviceLost = true;
            call.result = RenderResult::DeviceLost;
            return call.result;
        }
        if (capture_) {
            FrameImage image;
            image.width = parameters_.backBufferWidth;
            image.height = parameters_.backBufferHeight;
            // The image has the back buffer's size, but every pixel gets the same constant;
            // nothing that was drawn affects it.
            image.pixels.assign(size_t(image.width) * image.height, 0xff000000u);
            // The request is moved out and the member cleared before the callback runs, so each
            // request is served once and the callback may ask for another, which the next Present
            // serves. The explicit null is needed because a moved-from std::function has no
            // specified content.
            auto callback = std::move(capture_);
            capture_ = nullptr;
            // The call reference must not be used after this point: if the callback makes further
            // device calls, the log can grow and move its elements.
            callback(image);
        }
        return RenderResult::Ok;
    }

    RenderResult Reset(const PresentParameters& parameters) override {
        RecordedCall& call = Log(RecordedKind::Reset);
        call.parameters = parameters;
        // A failed Reset is still logged with its parameters, but it returns before the size, the
        // lost flag or the mirrored state change.
        if (Take(backend_->config.failReset)) {
            call.result = backend_->config.resetError;
            return call.result;
        }
        parameters_ = parameters;
        backend_->deviceLost = false;
        backend_->state.SetDefaults(parameters.backBufferWidth, parameters.backBufferHeight);
        return RenderResult::Ok;
    }

    // Setting a state to the value it already has is logged like any other call, so redundant
    // changes can be counted.
    void SetRenderState(RenderState state, uint32_t value) override {
        if (state >= RenderState::Count) return;
        RecordedCall& call = Log(RecordedKind::RenderState);
        call.id = uint32_t(state);
        call.value = value;
        backend_->state.renderStates[uint32_t(state)] = value;
    }
    uint32_t GetRenderState(RenderState state) const override {
        return state < RenderState::Count ? backend_->state.renderStates[uint32_t(state)] : 0;
    }

    void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override {
        if (stage >= kMaxTextureStages || state >= TextureStageState::Count) return;
        RecordedCall& call = Log(RecordedKind::TextureStageState);
        call.index = stage;
        call.id = uint32_t(state);
        call.value = value;
        backend_->state.stageStates[stage][uint32_t(state)] = value;
    }
    uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const override {
        if (stage >= kMaxTextureStages || state >= TextureStageState::Count) return 0;
        return backend_->state.stageStates[stage][uint32_t(state)];
    }

    void SetTexture(uint32_t stage, DeviceTexture* texture) override {
        if (stage >= kMaxTextureStages) return;
        RecordedCall& call = Log(RecordedKind::SetTexture);
        call.index = stage;
        call.texture = texture;
        // Stores the pointer without taking ownership; a texture destroyed while bound clears its
        // own slots.
        backend_->state.textures[stage] = texture;
    }

    void SetTransform(TransformKind kind, const float matrix[16]) override {
        // There are three transform slots, 0 to 2, and a write to any other kind is dropped.
        if (uint32_t(kind) > 2) return;
        RecordedCall& call = Log(RecordedKind::Transform);
        call.id = uint32_t(kind);
        // The size comes from the array member because matrix is really a pointer here, and sizeof
        // on it would give the pointer's size.
        std::memcpy(call.matrix, matrix, sizeof(call.matrix));
        std::memcpy(backend_->state.transforms[uint32_t(kind)], matrix, sizeof(call.matrix));
    }
    void GetTransform(TransformKind kind, float matrix[16]) const override {
        // Reads clamp where writes are dropped: kind 5 returns slot 2.
        std::memcpy(matrix, backend_->state.transforms[std::min(uint32_t(kind), 2u)], 16 * sizeof(float));
    }

    void SetViewport(const Viewport& viewport) override {
        Log(RecordedKind::Viewport).viewport = viewport;
        backend_->state.viewport = viewport;
    }
    Viewport GetViewport() const override { return backend_->state.viewport; }

    // Null switches scissoring off but leaves the last rectangle in the state, where Diff ignores
    // it until scissoring is on again.
    void SetScissorRect(const PixelRect* rect) override {
        RecordedCall& call = Log(RecordedKind::Scissor);
        call.enable = rect != nullptr;
        backend_->state.scissor = rect != nullptr;
        if (rect) call.rect = backend_->state.scissorRect = *rect;
    }

    void SetMaterial(const MaterialDesc& material) override {
        Log(RecordedKind::Material).material = material;
        backend_->state.material = material;
    }
    // Defining a light does not enable it. lightSet marks that a description was given, which Diff
    // uses to decide whether the contents count.
    void SetLight(uint32_t index, const LightDesc& light) override {
        if (index >= kMaxLights) return;
        RecordedCall& call = Log(RecordedKind::Light);
        call.index = index;
        call.light = light;
        backend_->state.lights[index] = light;
        backend_->state.lightSet[index] = true;
    }
    void LightEnable(uint32_t index, bool enable) override {
        if (index >= kMaxLights) return;
        RecordedCall& call = Log(RecordedKind::LightEnable);
        call.index = index;
        call.enable = enable;
        backend_->state.lightEnabled[index] = enable;
    }

    std::unique_ptr<DeviceTexture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                 PixelFormat format, Pool, RenderResult* result) override {
        // The arguments are logged before the outcome is known, so failed creations appear too.
        // Width goes to value, height to extra, format to id and the level count to index.
        RecordedCall& call = Log(RecordedKind::CreateTexture);
        call.value = width;
        call.extra = height;
        call.id = uint32_t(format);
        call.index = levels;
        RenderResult outcome = RenderResult::Ok;
        // An injected failure wins over argument checking and uses up one count even when the
        // arguments are invalid as well.
        if (Take(backend_->config.failCreateTexture)) outcome = backend_->config.createTextureError;
        else if (width == 0 || height == 0 || levels == 0 || PixelFormatBytes(format) == 0)
            outcome = RenderResult::InvalidCall;
        call.result = outcome;
        if (result) *result = outcome;
        if (outcome != RenderResult::Ok) return nullptr;
        return std::make_unique<RecordingTexture>(backend_, width, height, levels, format);
    }

    // Both textures must come from this backend, because the casts are unchecked. The levels must
    // match in size and format, which also guarantees byte arrays of equal length. Only the target
    // and its level are logged.
    RenderResult CopyTextureLevel(DeviceTexture& source, uint32_t sourceLevel, DeviceTexture& target,
                                  uint32_t targetLevel) override {
        RecordedCall& call = Log(RecordedKind::CopyTextureLevel);
        call.index = targetLevel;
        call.texture = &target;
        auto* from = static_cast<RecordingTexture&>(source).GetLevel(sourceLevel);
        auto* to = static_cast<RecordingTexture&>(target).GetLevel(targetLevel);
        if (!from || !to || from->width != to->width || from->height != to->height ||
            static_cast<RecordingTexture&>(source).Format() != static_cast<RecordingTexture&>(target).Format()) {
            call.result = RenderResult::InvalidCall;
            return call.result;
        }
        to->bits = from->bits;
        return RenderResult::Ok;
    }

    std::unique_ptr<DeviceVertexBuffer> CreateVertexBuffer(uint32_t bytes, uint32_t usage, VertexFormat format,
                                                           Pool, RenderResult* result) override {
        RecordedCall& call = Log(RecordedKind::CreateVertexBuffer);
        call.value = bytes;
        call.id = usage;
        call.vertexFormat = format;
        RenderResult outcome = RenderResult::Ok;
        // Injected buffer failures always report OutOfVideoMemory, whereas the texture error is
        // chosen in the config.
        if (Take(backend_->config.failCreateVertexBuffer)) outcome = RenderResult::OutOfVideoMemory;
        else if (bytes == 0) outcome = RenderResult::InvalidCall;
        call.result = outcome;
        if (result) *result = outcome;
        if (outcome != RenderResult::Ok) return nullptr;
        return std::make_unique<RecordingVertexBuffer>(backend_->liveVertexBuffers, bytes, usage, format);
    }

    std::unique_ptr<DeviceIndexBuffer> CreateIndexBuffer(uint32_t bytes, uint32_t usage, IndexFormat format,
                                                         Pool, RenderResult* result) override {
        RecordedCall& call = Log(RecordedKind::CreateIndexBuffer);
        call.value = bytes;
        call.id = usage;
        RenderResult outcome = RenderResult::Ok;
        if (Take(backend_->config.failCreateIndexBuffer)) outcome = RenderResult::OutOfVideoMemory;
        else if (bytes == 0) outcome = RenderResult::InvalidCall;
        call.result = outcome;
        if (result) *result = outcome;
        if (outcome != RenderResult::Ok) return nullptr;
        return std::make_unique<RecordingIndexBuffer>(backend_->liveIndexBuffers, bytes, usage, format);
    }

    void SetVertexFormat(VertexFormat format) override {
        Log(RecordedKind::VertexFormat).vertexFormat = format;
        backend_->state.vertexFormat = format;
    }
    VertexFormat GetVertexFormat() const override { return backend_->state.vertexFormat; }

    void SetStreamSource(DeviceVertexBuffer* buffer, uint32_t stride) override {
        RecordedCall& call = Log(RecordedKind::StreamSource);
        call.stride = stride;
        // An unchecked cast, so the buffer must be one made by this backend. It is not owned and
        // has to stay alive for as long as draws may read from it.
        stream_ = static_cast<RecordingVertexBuffer*>(buffer);
        streamStride_ = stride;
    }
    void SetIndices(DeviceIndexBuffer* buffer, uint32_t baseVertex) override {
        Log(RecordedKind::Indices).extra = baseVertex;
        indices_ = buffer;
        baseVertex_ = baseVertex;
    }

    // Copies the vertices the draw would read into the log, so later writes to the buffer do not
    // alter the record. Nine vertices of stride 20 starting at vertex 2 take 180 bytes from offset
    // 40, so the buffer must hold at least 220.
    RenderResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t count) override {
        RecordedCall& call = DrawCall(RecordedKind::Draw, type, count);
        call.extra = startVertex;
        call.stride = streamStride_;
        if (!stream_) return call.result = RenderResult::InvalidCall;
        uint32_t bytes = PrimitiveVertexCount(type, count) * streamStride_;
        uint32_t offset = startVertex * streamStride_;
        // Comparing the offset first keeps the subtraction from wrapping when the start lies past
        // the end.
        if (offset > stream_->Size() || bytes > stream_->Size() - offset)
            return call.result = RenderResult::InvalidCall;
        call.vertices.assign(stream_->Data() + offset, stream_->Data() + offset + bytes);
        return RenderResult::Ok;
    }
    // Records the arguments only: no vertex bytes are copied, and the sole check is that both
    // buffers are bound.
    RenderResult DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t startIndex, uint32_t count) override {
        RecordedCall& call = DrawCall(RecordedKind::DrawIndexed, type, count);
        call.extra = startIndex;
        call.index = minIndex;
        call.stride = streamStride_;
        (void)vertexCount;
        if (!stream_ || !indices_) return call.result = RenderResult::InvalidCall;
        return RenderResult::Ok;
    }
    RenderResult DrawPrimitiveUP(PrimitiveType type, uint32_t count, const void* vertices,
                                 uint32_t stride) override {
        RecordedCall& call = DrawCall(RecordedKind::DrawUP, type, count);
        call.stride = stride;
        if (!vertices) return call.result = RenderResult::InvalidCall;
        const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
        call.vertices.assign(bytes, bytes + size_t(PrimitiveVertexCount(type, count)) * stride);
        return RenderResult::Ok;
    }
    // The copy starts at vertex 0, not at minIndex, so index values can be applied to the recorded
    // bytes unchanged. With minIndex 4, vertexCount 6 and stride 20 it takes 200 bytes, and the
    // caller's array must be readable from its start. The indices are checked for null but not
    // stored.
    RenderResult DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t count, const void* indices, IndexFormat,
                                        const void* vertices, uint32_t stride) override {
        RecordedCall& call = DrawCall(RecordedKind::DrawIndexedUP, type, count);
        call.stride = stride;
        call.index = minIndex;
        if (!vertices || !indices) return call.result = RenderResult::InvalidCall;
        const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
        call.vertices.assign(bytes, bytes + size_t(minIndex + vertexCount) * stride);
        return RenderResult::Ok;
    }

    // No pixels are ever produced, so there is nothing to read back.
    bool ReadBackBuffer(FrameImage&) override { return false; }
    // Holds a single request; a second one before the next successful Present replaces the first.
    void RequestFrameCapture(std::function<void(const FrameImage&)> callback) override {
        capture_ = std::move(callback);
    }

private:
    // Starts a record and returns it for the caller to fill in. The reference is good only until
    // the next Log, which may reallocate the vector or overwrite scratch. With logging off,
    // scratch is cleared each time so callers can write their fields without testing the flag.
    RecordedCall& Log(RecordedKind kind) {
        if (!backend_->logCalls) {
            backend_->scratch = RecordedCall{};
            backend_->scratch.kind = kind;
            return backend_->scratch;
        }
        backend_->calls.emplace_back();
        backend_->calls.back().kind = kind;
        return backend_->calls.back();
    }
    RenderResult Simple(RecordedKind kind) {
        Log(kind);
        return RenderResult::Ok;
    }
    // Common start of the four draw methods. It stores the stage 0 texture and the vertex format
    // as they are at this moment, so a draw can be inspected without replaying earlier calls.
    RecordedCall& DrawCall(RecordedKind kind, PrimitiveType type, uint32_t count) {
        RecordedCall& call = Log(kind);
        call.id = uint32_t(type);
        call.value = count;
        call.texture = backend_->state.textures[0];
        call.vertexFormat = backend_->state.vertexFormat;
        return call;
    }

    std::shared_ptr<RecordingBackend> backend_;
    PresentParameters parameters_;
    RecordingVertexBuffer* stream_ = nullptr;
    uint32_t streamStride_ = 0;
    DeviceIndexBuffer* indices_ = nullptr;
    uint32_t baseVertex_ = 0;
    std::function<void(const FrameImage&)> capture_;
};

}  // namespace

// Called when a device is created and after a successful Reset. The scissor rectangle is not
// touched, which is harmless to Diff because scissoring is switched off here.
void RecordedState::SetDefaults(uint32_t width, uint32_t height) {
    for (uint32_t i = 0; i < uint32_t(RenderState::Count); ++i)
        renderStates[i] = DefaultRenderState(RenderState(i));
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        for (uint32_t i = 0; i < uint32_t(TextureStageState::Count); ++i)
            stageStates[stage][i] = DefaultTextureStageState(stage, TextureStageState(i));
        textures[stage] = nullptr;
    }
    for (auto& transform : transforms) std::memcpy(transform, kIdentity, sizeof(kIdentity));
    // Covers the whole back buffer with the full 0 to 1 depth range.
    viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
    scissor = false;
    material = MaterialDesc{};
    for (uint32_t i = 0; i < kMaxLights; ++i) {
        lights[i] = LightDesc{};
        lightSet[i] = false;
        lightEnabled[i] = false;
    }
    vertexFormat = 0;
}

// Returns one line per difference, this object's value first, and an empty string when nothing
// differs. A state 7 holding 1 here and 0 there gives "render state 7: 0x1 vs 0". Texture bindings
// are not compared.
std::string RecordedState::Diff(const RecordedState& other) const {
    std::string out;
    char line[160];
    for (uint32_t i = 0; i < uint32_t(RenderState::Count); ++i)
        if (renderStates[i] != other.renderStates[i]) {
            std::snprintf(line, sizeof line, "render state %u: %#x vs %#x\n", i, renderStates[i],
                          other.renderStates[i]);
            out += line;
        }
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
        for (uint32_t i = 0; i < uint32_t(TextureStageState::Count); ++i)
            if (stageStates[stage][i] != other.stageStates[stage][i]) {
                std::snprintf(line, sizeof line, "stage %u state %u: %#x vs %#x\n", stage, i,
                              stageStates[stage][i], other.stageStates[stage][i]);
                out += line;
            }
    for (uint32_t t = 0; t < 3; ++t)
        if (std::memcmp(transforms[t], other.transforms[t], sizeof(transforms[t])) != 0) {
            std::snprintf(line, sizeof line, "transform %u differs\n", t);
            out += line;
        }
    if (std::memcmp(&viewport, &other.viewport, sizeof(Viewport)) != 0) out += "viewport differs\n";
    // The rectangles matter only when both sides have scissoring on; with it off on both, stale
    // values are ignored.
    if (scissor != other.scissor ||
        (scissor && std::memcmp(&scissorRect, &other.scissorRect, sizeof(PixelRect)) != 0))
        out += "scissor differs\n";
    if (std::memcmp(&material, &other.material, sizeof(MaterialDesc)) != 0) out += "material differs\n";
    for (uint32_t i = 0; i < kMaxLights; ++i) {
        // Descriptions are compared only when both sides have set the light, since a difference in
        // lightSet is already reported by the earlier test.
        if (lightEnabled[i] != other.lightEnabled[i] || lightSet[i] != other.lightSet[i] ||
            (lightSet[i] && std::memcmp(&lights[i], &other.lights[i], sizeof(LightDesc)) != 0)) {
            std::snprintf(line, sizeof line, "light %u differs\n", i);
            out += line;
        }
    }
    if (vertexFormat != other.vertexFormat) out += "vertex format differs\n";
    return out;
}

// The pointers lead into the log itself, in call order. Any later logged call may move the
// elements, so use the result before making more calls.
std::vector<const RecordedCall*> RecordingBackend::Calls(RecordedKind kind) const {
    std::vector<const RecordedCall*> out;
    for (const RecordedCall& call : calls)
        if (call.kind == kind) out.push_back(&call);
    return out;
}

// Lists every recorded change of one render state in order, repeats included. The pointers have
// the same short lifetime as those from Calls.
std::vector<const RecordedCall*> RecordingBackend::RenderStates(RenderState which) const {
    std::vector<const RecordedCall*> out;
    for (const RecordedCall& call : calls)
        if (call.kind == RecordedKind::RenderState && call.renderState() == which) out.push_back(&call);
    return out;
}

size_t RecordingBackend::Count(RecordedKind kind) const {
    return size_t(std::count_if(calls.begin(), calls.end(),
                                [kind](const RecordedCall& call) { return call.kind == kind; }));
}

RecordingRenderSystem::RecordingRenderSystem(std::shared_ptr<RecordingBackend> backend)
    : backend_(std::move(backend)) {}

RenderResult RecordingRenderSystem::GetDesktopMode(DisplayMode& out) const {
    // A plain switch, not a countdown: it fails on every query while set, and leaves out
    // untouched.
    if (backend_->config.failDesktopMode) return RenderResult::NotAvailable;
    out = backend_->config.desktop;
    return RenderResult::Ok;
}

uint32_t RecordingRenderSystem::ModeCount() const { return uint32_t(backend_->config.modes.size()); }

// An unreadable mode still counts in ModeCount. With three modes and index 1 unreadable, the count
// is 3 but only 0 and 2 can be read, so callers must step over failures instead of stopping at
// them.
RenderResult RecordingRenderSystem::GetMode(uint32_t index, DisplayMode& out) const {
    const auto& unreadable = backend_->config.unreadableModes;
    if (index >= backend_->config.modes.size() ||
        std::find(unreadable.begin(), unreadable.end(), index) != unreadable.end())
        return RenderResult::InvalidCall;
    out = backend_->config.modes[index];
    return RenderResult::Ok;
}

// Only the depth format decides the answer; the other two formats are ignored.
RenderResult RecordingRenderSystem::CheckDepthStencilMatch(PixelFormat, PixelFormat, PixelFormat depthFormat) const {
    const auto& formats = backend_->config.depthFormats;
    return std::find(formats.begin(), formats.end(), depthFormat) != formats.end() ? RenderResult::Ok
                                                                                 : RenderResult::NotAvailable;
}

DeviceCaps RecordingRenderSystem::Caps() const { return backend_->config.caps; }

std::unique_ptr<RenderDevice> RecordingRenderSystem::CreateDevice(NativeWindow, VertexProcessing processing,
                                                                  const PresentParameters& parameters,
                                                                  RenderResult* result) {
    RecordedCall local;
    // With logging off the record goes to a local, so the code below can fill it in either way.
    RecordedCall& call = backend_->logCalls ? backend_->calls.emplace_back() : local;
    call.kind = RecordedKind::CreateDevice;
    call.id = uint32_t(processing);
    call.parameters = parameters;
    // On an injected failure the lost flag and the mirrored state of any earlier device stay as
    // they were.
    if (Take(backend_->config.failCreateDevice)) {
        call.result = backend_->config.createDeviceError;
        if (result) *result = call.result;
        return nullptr;
    }
    if (result) *result = RenderResult::Ok;
    backend_->deviceLost = false;
    return std::make_unique<RecordingRenderDevice>(backend_, parameters);
}

}  // namespace platform
