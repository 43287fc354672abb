#pragma once

#include "engine/graphics/Material.h"
#include "world/mesh/MeshVertex.h"

#include <cstdint>
#include <memory>

class Graphics;
class Matrix;

namespace platform {
class DeviceVertexBuffer;
}

// A waving flag: a strip of quads hanging from a pole along z, whose free end swings on a
// travelling wave. Its shape is rebuilt at most once per drawn frame, so every flag marker of
// a board drawn in one frame shows the same shape.
class ClothFlag {
public:
    explicit ClothFlag(Graphics* graphics);
    virtual ~ClothFlag();
    ClothFlag(const ClothFlag&) = delete;
    ClothFlag& operator=(const ClothFlag&) = delete;

    // Sizes the vertices and the device buffer from segments and width; call again after
    // changing segments, width or height.
    void CreateBuffer();
    void Rebuild();
    // Null transform: the identity; null material: the flag's own.
    void Draw(const Matrix* transform, const Material* material);

    Graphics* graphics;   // not owned
    int segments = 10;
    std::unique_ptr<MeshVertex[]> vertices;   // column i: top 2i, bottom 2i + 1
    float width = 100.0f;
    float height = 75.0f;
    float segmentWidth = 0.0f;
    float amplitude = 20.0f;
    float frequency = 1.5f;
    float phase;            // degrees
    int64_t lastFrame = -1;
    Material material;
    bool pennant = false;
    std::unique_ptr<platform::DeviceVertexBuffer> vertexBuffer;   // none when it could not be made
    int vertexCount = 0;

private:
    void ReleaseBuffer();
};
