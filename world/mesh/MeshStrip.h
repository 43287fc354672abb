#pragma once

#include <vector>

#include "world/mesh/MeshVertex.h"

// A strip of n triangles over n + 2 vertices; triangle k uses vertices k, k + 1, k + 2,
// every second one with its winding reversed.
class MeshStrip {
public:
    MeshStrip() = default;
    MeshStrip(int triangleCount, std::vector<MeshVertex> vertices)
        : triangleCount(triangleCount), vertices(std::move(vertices))
    {
    }
    virtual ~MeshStrip() = default;

    int VertexCount() const { return triangleCount + 2; }

    int triangleCount = 0;
    int firstPackedVertex = 0; // in the Mesh's packed vertex array
    int firstWorldVertex = 0;  // in a mesh world's vertex array
    std::vector<MeshVertex> vertices; // own block; emptied once packed into a vertex buffer
};
