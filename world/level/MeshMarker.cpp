/*
 * Hands back a marker's material texture when the marker is destroyed.
 */
#include "world/level/MeshMarker.h"

#include "engine/graphics/Material.h"
#include "world/mesh/MeshMaterial.h"

MeshMarker::MeshMarker() = default;

MeshMarker::~MeshMarker()
{
    if (material) MaterialAccess::ReleaseTexture(*material, nullptr);
}
