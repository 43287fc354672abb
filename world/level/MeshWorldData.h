#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "world/level/MeshMarker.h"
#include "world/level/PathSpline.h"
#include "world/mesh/MeshVertex.h"
#include "world/mesh/RenderMesh.h"
#include "world/view/Light.h"

class MeshWorld;

// The block a loaded world shares with every instance cloned from it.
class MeshWorldData {
public:
    MeshWorldData() = default;
    virtual ~MeshWorldData() = default;

    std::string cacheName;
    std::vector<MeshWorld*> attachedObjects; // level objects placed on this world; not owned
    bool worldVertexMode = false;
    std::vector<MeshVertex> vertices;
    std::unique_ptr<RenderMesh> renderMesh; // the one device mesh of the whole tree
    Color fogColor;
    Color ambientColor;
    std::vector<std::unique_ptr<Light>> lights;
    std::vector<std::unique_ptr<MeshMarker>> markers;
    std::vector<std::unique_ptr<PathSpline>> paths;
    bool buffersBuilt = false;
};
