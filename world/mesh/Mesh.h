#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "world/mesh/BoundingBox.h"
#include "world/mesh/MeshPart.h"

class Graphics;
class Material;
class RenderMesh;
namespace platform {
class DeviceVertexBuffer;
}

// The geometry of one model: materials and, per material, a part of strips. After loading,
// every strip is packed into one vertex array and one device vertex buffer.
class Mesh {
public:
    explicit Mesh(Graphics* graphics);
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Reads a ".mesh" file. False (with a debug line) when the file is missing, ends early or
    // holds a count, length or name that does not fit; the mesh is then left empty.
    virtual bool LoadMesh(const char* path);

    void PackStrips();
    void BuildStrips();
    void Optimize();

    // Replaces the material array (count entries, owned when owns is set).
    void SetMaterials(Material* array, int count, bool owns);
    // Releases the materials' textures (when owned) and the array; no parts are touched.
    void FreeMaterials();
    // Deletes every part, the packed array and the device objects.
    void Clear();

    // The path up to its first "." followed by ".cached".
    static std::string CacheNameFor(const std::string& path);

    Graphics* graphics;
    std::string cacheName;
    int materialCount = 0;
    Material* materials = nullptr;
    bool ownsMaterials = true;
    std::vector<std::unique_ptr<MeshPart>> parts;
    std::vector<MeshVertex> packedVertices;
    std::unique_ptr<platform::DeviceVertexBuffer> vertexBuffer;
    std::unique_ptr<RenderMesh> renderMesh; // the whole-mesh device mesh, one subset per part
    bool allStripped = false;
    BoundingBox box;
    Vector sphereCentre;
    float sphereRadius = 0.0f;
    bool sphereComputed = false;
};
