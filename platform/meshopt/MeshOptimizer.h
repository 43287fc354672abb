#pragma once

#include <cstddef>
#include <cstdint>

// Vertex-cache ordering of indexed triangle lists.
namespace platform {

// Reorders the triangles of one index range (indexCount a multiple of 3) so that neighbouring
// triangles reuse recently transformed vertices. Every index must be below vertexCount.
void OptimizeVertexCache(uint32_t* indices, size_t indexCount, size_t vertexCount);

} // namespace platform
