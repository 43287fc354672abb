/*
 * Turns a stream of vertices into shared vertices plus indices, and can take those arrays from a
 * file instead. Open comes first and may load the file; from then on each added vertex and window
 * start is hashed, and a loaded cache only records the stream without indexing it. BuildMesh
 * compares the count and hash with those in the file and replays the record when they differ.
 * Close writes the file unless the arrays in use came from it, so a stale file is replaced only if
 * BuildMesh ran before Close.
 */
#include "world/mesh/VertexCache.h"

#include <cstring>
#include <unordered_map>

#include "engine/app/App.h"
#include "engine/diag/DebugLog.h"
#include "engine/graphics/Graphics.h"
#include "platform/files/ByteReader.h"
#include "platform/files/ByteWriter.h"
#include "platform/files/Files.h"
#include "platform/files/PlayerFolders.h"
#include "world/mesh/RenderMesh.h"

namespace {

// Above this many vertices the indices are stored with 32 bits instead of 16.
constexpr int kMax16BitVertices = 65536;
// After the arrays the file keeps what it was built from: the capacity asked for, the number of
// vertices added and a hash of them, so that a file made from other geometry is not used.
constexpr size_t kMaxCacheFileBytes = size_t(1) << 30;

// FNV-1a over 32-bit words: the stream is hashed on every load, so it must be cheap.
uint64_t HashWords(uint64_t hash, const void* data, size_t words)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < words; i++) {
        uint32_t w;
        std::memcpy(&w, p + i * 4, 4);
        hash ^= w;
        hash *= 1099511628211ull;
    }
    return hash;
}

constexpr uint64_t kHashSeed = 14695981039346656037ull;

bool CachingOn(const Graphics* graphics)
{
    return graphics && graphics->vertexCaching;
}

size_t HashVertex(const MeshVertex& v)
{
    size_t h = 0;
    for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v}) {
        // -0 and 0 compare equal but differ in bits, and equal keys must hash alike. The stream
        // hash reads raw bytes, so there the two count as different.
        if (f == 0.0f) f = 0.0f;
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        h = h * 1000003u ^ bits;
    }
    return h;
}

struct VertexHasher {
    size_t operator()(const MeshVertex& v) const { return HashVertex(v); }
};

} // namespace

struct VertexCache::Index {
    // Differs from the window start of 0 that Open sets, so the first Add sets up the map.
    int window = -1;
    int indexed = 0; // vertices below this are in the map
    std::unordered_map<MeshVertex, int, VertexHasher> map;
};

VertexCache::VertexCache() : index_(std::make_unique<Index>()) {}

float VertexCache::Version()
{
    App* app = App::Instance();
    return app ? app->versionNumber : 0.0f;
}

VertexCache::~VertexCache()
{
    Close();
}

void VertexCache::Open(const char* name, Graphics* owner, int slots)
{
    hasFile = name != nullptr;
    fileName = name ? name : "";
    graphics = owner;
    capacity = slots < 0 ? 0 : slots;
    loaded = false;
    closed_ = false;
    vertices.clear();
    indices.clear();
    attributes.clear();
    vertices.reserve(capacity);
    indices.reserve(capacity);
    windowStart = 0;
    currentAttribute = 0;
    streamHash_ = kHashSeed;
    added_.clear();
    pendingWindow_ = false;
    *index_ = Index();
    // ReadFile fills the arrays and compares capacity, so it must come after both have been set.
    // Opening again without Close drops the earlier arrays unwritten.
    if (hasFile && CachingOn(graphics)) loaded = ReadFile();
    if (loaded) added_.reserve(size_t(fileStreamCount_));
}

bool VertexCache::ReadFile()
{
    std::vector<uint8_t> bytes;
    const std::string path = platform::CachePath(fileName);
    if (!platform::FileExists(path) || !platform::ReadWholeFile(path, bytes, kMaxCacheFileBytes))
        return false;
    platform::ByteReader in(bytes);
    int32_t magic = 0;
    float version = 0.0f;
    in.ReadI32(magic);
    in.ReadFloat(version);
    if (!in.Ok() || magic != kMagic) return false;
    if (version != Version()) {
        DebugLog::Global().Log("Bad Cache Version");
        return false;
    }
    int32_t vertexCount = 0, indexCount = 0;
    bool ok = in.ReadCount(vertexCount, sizeof(MeshVertex));
    if (ok) {
        vertices.resize(size_t(vertexCount));
        ok = in.ReadBytes(vertices.data(), vertices.size() * sizeof(MeshVertex));
    }
    // The index width is not stored but worked out from the vertex count, so WriteFile must use
    // the same limit. With 65536 vertices the highest index is 65535, which still fits 16 bits.
    const size_t indexBytes = vertexCount > kMax16BitVertices ? 4 : 2;
    ok = ok && in.ReadCount(indexCount, indexBytes) && indexCount % 3 == 0;
    if (ok) {
        indices.resize(size_t(indexCount));
        for (auto& index : indices) {
            if (indexBytes == 4) {
                uint32_t value = 0;
                in.ReadU32(value);
                index = value;
            } else {
                uint8_t b[2] = {0, 0};
                in.ReadBytes(b, 2);
                index = uint32_t(b[0]) | uint32_t(b[1]) << 8;
            }
            if (index >= uint32_t(vertexCount)) ok = false;
        }
        attributes.resize(size_t(indexCount / 3));
        for (auto& attribute : attributes) in.ReadI32(attribute);
    }
    int32_t fileCapacity = 0;
    uint32_t streamCount = 0, hashLow = 0, hashHigh = 0;
    in.ReadI32(fileCapacity);
    in.ReadU32(streamCount);
    in.ReadU32(hashLow);
    in.ReadU32(hashHigh);
    // The stream held one index per vertex added, less the incomplete triangle left out.
    const uint32_t wholeIndices = uint32_t(indexCount);
    // With 9 indices a stream of 9, 10 or 11 vertices passes, while 12 would have made a fourth
    // triangle. The >= test must come first, because the unsigned subtraction would wrap.
    ok = ok && in.Ok() && in.AtEnd() && fileCapacity == capacity && streamCount >= wholeIndices &&
         streamCount - wholeIndices < 3;
    if (!ok) {
        DebugLog::Global().Log("Damaged cache %s: rebuilding", fileName.c_str());
        vertices.clear();
        indices.clear();
        attributes.clear();
        return false;
    }
    fileStreamCount_ = streamCount;
    fileStreamHash_ = uint64_t(hashHigh) << 32 | hashLow;
    return true;
}

void VertexCache::AddVertex(const MeshVertex& vertex)
{
    // The stream is hashed even while the arrays come from the file, so that a file made from
    // other geometry is noticed and rebuilt.
    streamHash_ = HashWords(streamHash_, &vertex, sizeof vertex / 4);
    // The attribute is hashed with each vertex, so the same geometry under other attributes does
    // not match the file.
    streamHash_ = HashWords(streamHash_, &currentAttribute, 1);
    if (loaded) {
        added_.push_back({vertex, pendingWindow_, currentAttribute});
        pendingWindow_ = false;
        return;
    }
    Add(vertex);
}

void VertexCache::StartWindow()
{
    static constexpr uint32_t kWindowMark = 0x57494e44;
    // The marker makes the same vertices with a window boundary elsewhere hash differently.
    streamHash_ = HashWords(streamHash_, &kWindowMark, 1);
    if (loaded)
        pendingWindow_ = true;
    else
        windowStart = int(vertices.size());
}

void VertexCache::Add(const MeshVertex& vertex)
{
    Index& index = *index_;
    if (index.window != windowStart) {
        index.map.clear();
        index.window = windowStart;
        index.indexed = windowStart < 0 ? 0 : windowStart;
    }
    // Add leaves the map up to date itself, so this only has work when windowStart lies below
    // vertices that are not yet indexed. For equal vertices emplace keeps the first index.
    for (; index.indexed < int(vertices.size()); index.indexed++)
        index.map.emplace(vertices[index.indexed], index.indexed);

    int found;
    auto it = index.map.find(vertex);
    if (it != index.map.end()) {
        found = it->second;
    } else {
        found = int(vertices.size());
        vertices.push_back(vertex);
        index.map.emplace(vertex, found);
        index.indexed = int(vertices.size());
    }
    // The attribute is taken at a triangle's first vertex, so changing it before the second or
    // third has no effect on that triangle. Seven indices have three attributes, taken at 0, 3 and
    // 6.
    if (indices.size() % 3 == 0) attributes.push_back(currentAttribute);
    indices.push_back(uint32_t(found));
}

void VertexCache::Rebuild()
{
    // With loaded off, Close will write the new arrays in place of the old file.
    loaded = false;
    vertices.clear();
    indices.clear();
    attributes.clear();
    *index_ = Index();
    const int keepAttribute = currentAttribute;
    windowStart = 0;
    for (const Added& a : added_) {
        if (a.newWindow) windowStart = int(vertices.size());
        currentAttribute = a.attribute;
        // The replay calls Add and not AddVertex, because streamHash_ already covers these
        // vertices and must not take them in twice.
        Add(a.vertex);
    }
    // A window started after the last vertex has no record to carry it, so it is applied here.
    if (pendingWindow_) windowStart = int(vertices.size());
    pendingWindow_ = false;
    currentAttribute = keepAttribute;
    added_.clear();
}

std::unique_ptr<RenderMesh> VertexCache::BuildMesh()
{
    if (loaded && (fileStreamCount_ != added_.size() || fileStreamHash_ != streamHash_)) {
        DebugLog::Global().Log("Stale cache %s: rebuilding", fileName.c_str());
        Rebuild();
    }
    // A triangle left incomplete has no place in the device mesh.
    std::vector<uint32_t> whole(indices.begin(), indices.begin() + indices.size() / 3 * 3);
    return RenderMesh::Create(graphics ? graphics->device.get() : nullptr, vertices, whole, attributes,
                              graphics && graphics->dynamicMeshVertices);
}

bool VertexCache::WriteFile() const
{
    platform::ByteWriter out;
    out.WriteI32(kMagic);
    out.WriteFloat(Version());
    out.WriteI32(int32_t(vertices.size()));
    out.WriteBytes(vertices.data(), vertices.size() * sizeof(MeshVertex));
    const size_t whole = indices.size() / 3 * 3;
    out.WriteI32(int32_t(whole));
    const bool wide = int(vertices.size()) > kMax16BitVertices;
    for (size_t i = 0; i < whole; i++) {
        if (wide) {
            out.WriteU32(indices[i]);
        } else {
            out.WriteU8(uint8_t(indices[i]));
            out.WriteU8(uint8_t(indices[i] >> 8));
        }
    }
    // An unfinished triangle already has an attribute, so the number written follows the whole
    // triangles.
    for (size_t t = 0; t < whole / 3; t++) out.WriteI32(attributes[t]);
    out.WriteI32(capacity);
    // This is the full count, unfinished triangle included, because the next run compares it with
    // the number of vertices added: 8 vertices store 6 indices and the count 8.
    out.WriteU32(uint32_t(indices.size()));
    out.WriteU32(uint32_t(streamHash_));
    out.WriteU32(uint32_t(streamHash_ >> 32));
    const std::string path = platform::CachePath(fileName);
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0)
        platform::CreateFolders(path.substr(0, slash));
    return platform::WriteWholeFile(path, out.Bytes());
}

void VertexCache::Close()
{
    if (closed_) return;
    closed_ = true;
    // The file must be written before the arrays are emptied below. graphics is not owned and may
    // be read here, so it has to stay alive until the cache is closed, at the latest by the
    // destructor.
    if (hasFile && !loaded && CachingOn(graphics) && !WriteFile())
        DebugLog::Global().Log("Could not write %s", fileName.c_str());
    *index_ = Index();
    vertices.clear();
    vertices.shrink_to_fit();
    indices.clear();
    indices.shrink_to_fit();
    attributes.clear();
    added_.clear();
    fileName.clear();
    hasFile = false;
}
