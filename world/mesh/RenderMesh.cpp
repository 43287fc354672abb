/*
 * Turns vertices, indices and one attribute per triangle into an indexed mesh that can be drawn
 * one attribute at a time. Create checks the input, groups triangles by attribute, records each
 * group as a subset and then uploads to device buffers. DrawSubset finds the group by binary
 * search, binds both buffers and draws its index range. The arrays stay in memory after the
 * upload, in the same order as the buffers.
 */
#include "world/mesh/RenderMesh.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/graphics/Graphics.h"
#include "platform/meshopt/MeshOptimizer.h"

namespace {

// The highest index is then 65535, the largest 16-bit value.
constexpr uint32_t kMax16BitVertices = 65536;

template <typename Index>
bool Upload(platform::DeviceIndexBuffer& buffer, const std::vector<uint32_t>& indices)
{
    void* bits = nullptr;
    if (buffer.Lock(0, 0, &bits, platform::LockDiscard) != platform::RenderResult::Ok || !bits)
        return false;
    Index* out = static_cast<Index*>(bits);
    // Narrowing loses nothing: Create has checked each index against the vertex count and picks 16
    // bits only up to 65536 vertices.
    for (size_t i = 0; i < indices.size(); i++) out[i] = Index(indices[i]);
    return buffer.Unlock() == platform::RenderResult::Ok;
}

} // namespace

RenderMesh::~RenderMesh() = default;

std::unique_ptr<RenderMesh> RenderMesh::Create(platform::RenderDevice* device,
                                               const std::vector<MeshVertex>& vertices,
                                               const std::vector<uint32_t>& indices,
                                               const std::vector<int32_t>& attributes,
                                               bool dynamicVertices)
{
    // One or two left-over indices form no face and are dropped: 8 indices give 2 faces.
    const size_t faceCount = indices.size() / 3;
    if (attributes.size() < faceCount) return nullptr;
    for (uint32_t index : indices) {
        if (index >= vertices.size()) return nullptr;
    }

    std::unique_ptr<RenderMesh> mesh(new RenderMesh());
    mesh->vertices = vertices;

    // Subsets must be contiguous: a stable sort by attribute keeps the order within each.
    std::vector<uint32_t> order(faceCount);
    std::iota(order.begin(), order.end(), 0u);
    // Attributes 2, 0, 2, 0 give the order 1, 3, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return attributes[a] < attributes[b]; });
    mesh->indices.resize(faceCount * 3);
    mesh->attributes.resize(faceCount);
    for (size_t f = 0; f < faceCount; f++) {
        std::memcpy(&mesh->indices[f * 3], &indices[size_t(order[f]) * 3], 3 * sizeof(uint32_t));
        mesh->attributes[f] = attributes[order[f]];
    }

    // Each pass takes one run of equal attributes; 0, 0, 2, 2 yields subsets starting at faces 0
    // and 2. Reordering stays inside the run, so attributes still match their triangles.
    for (size_t f = 0; f < faceCount;) {
        size_t end = f;
        while (end < faceCount && mesh->attributes[end] == mesh->attributes[f]) end++;
        platform::OptimizeVertexCache(&mesh->indices[f * 3], (end - f) * 3, vertices.size());
        // The vertex range spans the lowest to the highest index used: 5, 9, 7 gives start 5 and
        // count 5.
        auto range = std::minmax_element(mesh->indices.begin() + f * 3, mesh->indices.begin() + end * 3);
        mesh->subsets.push_back({mesh->attributes[f], uint32_t(f), uint32_t(end - f), *range.first,
                                 *range.second - *range.first + 1});
        f = end;
    }

    if (!device || vertices.empty() || faceCount == 0) return mesh;

    // Only the vertex buffer depends on dynamicVertices; the index buffer is managed either way.
    const uint32_t usage = dynamicVertices ? platform::UsageDynamic : platform::UsageWriteOnly;
    const platform::Pool pool = dynamicVertices ? platform::Pool::Default : platform::Pool::Managed;
    mesh->vertexBuffer = device->CreateVertexBuffer(uint32_t(vertices.size() * sizeof(MeshVertex)), usage,
                                                    platform::kMeshVertexFormat, pool, nullptr);
    mesh->indexFormat = vertices.size() > kMax16BitVertices ? platform::IndexFormat::Index32
                                                            : platform::IndexFormat::Index16;
    const uint32_t indexBytes = mesh->indexFormat == platform::IndexFormat::Index32 ? 4 : 2;
    mesh->indexBuffer = device->CreateIndexBuffer(uint32_t(mesh->indices.size() * indexBytes),
                                                  platform::UsageWriteOnly, mesh->indexFormat,
                                                  platform::Pool::Managed, nullptr);
    bool ok = mesh->vertexBuffer && mesh->indexBuffer;
    if (ok) {
        void* bits = nullptr;
        ok = mesh->vertexBuffer->Lock(0, 0, &bits, platform::LockDiscard) == platform::RenderResult::Ok && bits;
        if (ok) {
            std::memcpy(bits, vertices.data(), vertices.size() * sizeof(MeshVertex));
            ok = mesh->vertexBuffer->Unlock() == platform::RenderResult::Ok;
        }
    }
    if (ok) {
        ok = indexBytes == 4 ? Upload<uint32_t>(*mesh->indexBuffer, mesh->indices)
                             : Upload<uint16_t>(*mesh->indexBuffer, mesh->indices);
    }
    // Both buffers go together, so HasBuffers is false and DrawSubset refuses, while the caller
    // still gets the arrays and subsets.
    if (!ok) {
        mesh->vertexBuffer.reset();
        mesh->indexBuffer.reset();
    }
    return mesh;
}

const RenderMesh::Subset* RenderMesh::FindSubset(int attribute) const
{
    // Needs subsets in ascending attribute order, which the sort in Create provides.
    auto found = std::lower_bound(subsets.begin(), subsets.end(), attribute,
                                  [](const Subset& s, int a) { return s.attribute < a; });
    return found != subsets.end() && found->attribute == attribute ? &*found : nullptr;
}

bool RenderMesh::DrawSubset(Graphics& graphics, int attribute) const
{
    const Subset* subset = FindSubset(attribute);
    if (!subset || !HasBuffers() || !graphics.device) return false;
    platform::RenderDevice& device = *graphics.device;
    graphics.BindStreamSource(vertexBuffer.get(), sizeof(MeshVertex));
    device.SetIndices(indexBuffer.get(), 0);
    // The start is counted in indices, hence faceStart 2 becomes 6.
    return device.DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, subset->vertexStart,
                                       subset->vertexCount, subset->faceStart * 3, subset->faceCount) ==
           platform::RenderResult::Ok;
}
