#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "world/mesh/MeshVertex.h"

class Graphics;

// An indexed triangle list in device buffers, split into subsets by a per-triangle attribute:
// the mesh a vertex cache builds and models and worlds draw one subset at a time.
class RenderMesh {
public:
    struct Subset {
        int attribute;
        uint32_t faceStart, faceCount;
        uint32_t vertexStart, vertexCount;
    };

    // Sorts the triangles by attribute (stable) and orders each subset for the vertex cache.
    // Without a device only the arrays are kept (nothing can be drawn).
    static std::unique_ptr<RenderMesh> Create(platform::RenderDevice* device,
                                              const std::vector<MeshVertex>& vertices,
                                              const std::vector<uint32_t>& indices,
                                              const std::vector<int32_t>& attributes,
                                              bool dynamicVertices);
    virtual ~RenderMesh();

    // False when the subset does not exist or the mesh has no device buffers. The stream
    // source is sent only when it differs from the one the graphics remembers.
    bool DrawSubset(Graphics& graphics, int attribute) const;
    const Subset* FindSubset(int attribute) const;

    int FaceCount() const { return int(indices.size() / 3); }
    int VertexCount() const { return int(vertices.size()); }
    bool HasBuffers() const { return vertexBuffer && indexBuffer; }
    // The device vertices, in the order of the vertices array (for meshes whose vertices move).
    platform::DeviceVertexBuffer* VertexBuffer() const { return vertexBuffer.get(); }

    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;     // after the attribute sort and cache ordering
    std::vector<int32_t> attributes;   // one per triangle, in the same order
    std::vector<Subset> subsets;       // ascending attribute

private:
    RenderMesh() = default;
    std::unique_ptr<platform::DeviceVertexBuffer> vertexBuffer;
    std::unique_ptr<platform::DeviceIndexBuffer> indexBuffer;
    platform::IndexFormat indexFormat = platform::IndexFormat::Index16;
};
