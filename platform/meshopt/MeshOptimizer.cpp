/*
 * Reorders triangle indices in place with meshoptimizer.
 */
#include "platform/meshopt/MeshOptimizer.h"

#include <meshoptimizer.h>

namespace platform {

void OptimizeVertexCache(uint32_t* indices, size_t indexCount, size_t vertexCount)
{
    // Fewer than two triangles leave nothing to reorder.
    if (indexCount < 6) return;
    meshopt_optimizeVertexCache(indices, indices, indexCount, vertexCount);
}

} // namespace platform
