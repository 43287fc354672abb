/*
 * Loads or builds a mesh as triangle strips and packs them into one vertex buffer. LoadMesh reads
 * parts that are already stripped, while Optimize makes strips from the parts' triangles; both
 * finish in PackStrips. After successful packing the vertices live in packedVertices and the
 * device buffer, and each strip keeps its start index. If packing fails, the strips keep their own
 * vertices. Geometry and materials are freed separately, by Clear and FreeMaterials.
 */
#include "world/mesh/Mesh.h"

#include <cstring>

#include "engine/diag/DebugLog.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "platform/files/ByteReader.h"
#include "platform/files/Files.h"
#include "platform/render/RenderDevice.h"
#include "platform/system/System.h"
#include "world/mesh/MeshMaterial.h"
#include "world/mesh/RenderMesh.h"
#include "world/mesh/Stripifier.h"

namespace {

constexpr size_t kMaxMeshFileBytes = size_t(1) << 30;
constexpr size_t kMaxPartNameBytes = 4096;
// The smallest part record: name length, three floats, four colours, power, stencil, texture
// flag and strip count.
constexpr size_t kMinPartBytes = 4 + 12 + 64 + 4 + 4 + 4 + 4;
// A strip record is its triangle count plus n + 2 vertices, so even n = 0 takes two.
constexpr size_t kMinStripBytes = 4 + 2 * sizeof(MeshVertex);

// Reads in file order: name, three floats, material block, strips. On false the part may be half
// filled, and LoadMesh then discards the whole mesh.
bool ReadPart(platform::ByteReader& in, MeshPart& part, Material& material, Graphics* graphics)
{
    std::string name;
    if (!in.ReadName(name, kMaxPartNameBytes)) return false;
    part.hasName = !name.empty();
    part.name = name;
    for (float& f : part.extra) in.ReadFloat(f);
    if (!MaterialAccess::ReadBlock(in, material, graphics, false)) return false;
    int32_t stripCount = 0;
    if (!in.ReadCount(stripCount, kMinStripBytes)) return false;
    for (int32_t s = 0; s < stripCount; s++) {
        int32_t triangles = 0;
        in.ReadI32(triangles);
        // n + 2 vertices of 32 bytes must fit in what is left
        if (!in.Ok() || triangles < 0 || size_t(triangles) + 2 > in.Remaining() / sizeof(MeshVertex)) {
            in.Fail();
            return false;
        }
        // A strip of 5 triangles has 7 vertices: three for the first triangle and one for each
        // further one.
        std::vector<MeshVertex> block(size_t(triangles) + 2);
        if (!in.ReadBytes(block.data(), block.size() * sizeof(MeshVertex))) return false;
        part.strips.push_back(std::make_unique<MeshStrip>(triangles, std::move(block)));
    }
    return in.Ok();
}

} // namespace

Mesh::Mesh(Graphics* graphics) : graphics(graphics) {}

Mesh::~Mesh()
{
    Clear();
    FreeMaterials();
}

std::string Mesh::CacheNameFor(const std::string& path)
{
    // Cuts at the first dot, so "hut.low.msh" gives "hut.cached"; without a dot the whole path is
    // kept.
    return path.substr(0, path.find('.')) + ".cached";
}

void Mesh::SetMaterials(Material* array, int count, bool owns)
{
    // The old array goes first, so an owned array must not be passed in again. With owns set, the
    // new one must come from new[], as it is released with delete[].
    FreeMaterials();
    materials = array;
    materialCount = array ? count : 0;
    ownsMaterials = owns;
}

void Mesh::FreeMaterials()
{
    if (ownsMaterials && materials) {
        // The textures are released while the materials still exist. A borrowed array keeps both
        // its textures and its memory.
        for (int i = 0; i < materialCount; i++) MaterialAccess::ReleaseTexture(materials[i], graphics);
        delete[] materials;
    }
    materials = nullptr;
    materialCount = 0;
    ownsMaterials = true;
}

// Leaves the materials, box and cache name alone; callers that drop the materials too call
// FreeMaterials.
void Mesh::Clear()
{
    parts.clear();
    packedVertices.clear();
    vertexBuffer.reset();
    renderMesh.reset();
    allStripped = false;
}

bool Mesh::LoadMesh(const char* path)
{
    cacheName = CacheNameFor(path);
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path, bytes, kMaxMeshFileBytes)) {
        DebugLog::Global().Log("Cannot read mesh %s", path);
        return false;
    }
    platform::ByteReader in(bytes);
    int32_t partCount = 0;
    bool ok = in.ReadCount(partCount, kMinPartBytes);
    // The file holds one material inside each part record, so part i uses material i.
    if (ok) SetMaterials(partCount ? new Material[partCount] : nullptr, partCount, true);
    for (int32_t i = 0; ok && i < partCount; i++) {
        parts.push_back(std::make_unique<MeshPart>());
        MeshPart& part = *parts.back();
        part.stripped = true;
        part.materialIndex = i;
        ok = ReadPart(in, part, materials[i], graphics);
    }
    // Read into a local, so a damaged file leaves the mesh's box unchanged.
    BoundingBox fileBox;
    ok = ok && in.ReadFloat(fileBox.minX) && in.ReadFloat(fileBox.minY) && in.ReadFloat(fileBox.minZ) &&
         in.ReadFloat(fileBox.maxX) && in.ReadFloat(fileBox.maxY) && in.ReadFloat(fileBox.maxZ);
    if (!ok) {
        DebugLog::Global().Log("Damaged mesh %s", path);
        Clear();
        FreeMaterials();
        return false;
    }
    box = fileBox;
    PackStrips();
    return true;
}

void Mesh::PackStrips()
{
    if (vertexBuffer && allStripped) return; // already packed: the strips gave up their blocks
    allStripped = true;
    for (auto& part : parts) {
        if (!part->stripped) {
            // One part without strips is enough to give up packing for the whole mesh.
            allStripped = false;
            return;
        }
    }
    size_t count = 0;
    for (auto& part : parts)
        for (auto& strip : part->strips) count += size_t(strip->VertexCount());
    packedVertices.clear();
    packedVertices.reserve(count);
    for (auto& part : parts) {
        for (auto& strip : part->strips) {
            // Two strips of 5 and 3 triangles start at 0 and 7 and fill 12 packed vertices.
            strip->firstPackedVertex = int(packedVertices.size());
            // A strip whose own block was already freed comes from the packed array it had.
            packedVertices.insert(packedVertices.end(), strip->vertices.begin(), strip->vertices.end());
        }
    }

    vertexBuffer.reset();
    platform::RenderDevice* device = graphics ? graphics->device.get() : nullptr;
    const uint32_t bytes = uint32_t(count * sizeof(MeshVertex));
    if (device && bytes) {
        vertexBuffer = device->CreateVertexBuffer(bytes, platform::UsageWriteOnly, platform::kMeshVertexFormat,
                                                  platform::Pool::Managed, nullptr);
        // A second attempt with dynamic usage, for when the write-only buffer could not be
        // created.
        if (!vertexBuffer)
            vertexBuffer = device->CreateVertexBuffer(bytes, platform::UsageDynamic, platform::kMeshVertexFormat,
                                                      platform::Pool::Managed, nullptr);
    }
    void* bits = nullptr;
    // Also taken without a device or with no vertices, as no buffer is created then.
    if (!vertexBuffer || vertexBuffer->Lock(0, 0, &bits, 0) != platform::RenderResult::Ok || !bits) {
        // The strips keep their own blocks and the mesh draws part by part.
        vertexBuffer.reset();
        allStripped = false;
        return;
    }
    std::memcpy(bits, packedVertices.data(), bytes);
    vertexBuffer->Unlock();
    for (auto& part : parts)
        for (auto& strip : part->strips) {
            strip->vertices.clear();
            // Clearing alone would keep the capacity; the memory is given back because
            // packedVertices now holds the copy.
            strip->vertices.shrink_to_fit();
        }
}

void Mesh::BuildStrips()
{
    for (auto& part : parts) {
        const int faceCount = int(part->triangles.size());
        Stripifier stripifier(faceCount);
        for (const MeshTriangle& t : part->triangles)
            for (const MeshVertex& v : t.vertices) stripifier.AddVertex(v);
        for (const MeshTriangle& t : part->triangles) stripifier.AddFace(t);
        // A negative result means this part could not be stripped. It keeps its triangles and the
        // loop goes on, but PackStrips then leaves the mesh unpacked.
        if (stripifier.BuildStrips(true) < 0) {
            char text[96];
            std::snprintf(text, sizeof text, "Optimize requested, but failed!\n\n%d faces", faceCount);
            platform::CurrentSystem().ShowMessageBox("Mesh", text);
            stripifier.Clear();
            part->stripped = false;
            continue;
        }
        part->stripped = true;
        stripifier.MoveStripsTo(part->strips);
    }
    PackStrips();
}

void Mesh::Optimize()
{
    BuildStrips();
    for (auto& part : parts) {
        // A part that failed to strip keeps its triangles.
        if (part->stripped) part->triangles.clear();
    }
}
