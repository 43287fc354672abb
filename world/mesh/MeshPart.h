#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/mesh/MeshStrip.h"
#include "world/mesh/MeshTriangle.h"

class Material;
class RenderMesh;

// One material group of a Mesh: its triangles as strips (or a plain list when stripping failed),
// its name flags and the device mesh built for it alone.
class MeshPart {
public:
    MeshPart();
    virtual ~MeshPart();

    // Sets the name and the flags the mesh-world readers take from it.
    void SetNameFlags(const std::string& partName);

    int materialIndex = 0;
    Material* material = nullptr; // the one applied when last drawn or deferred; not owned
    std::vector<MeshTriangle> triangles;
    std::vector<std::unique_ptr<MeshStrip>> strips;
    uint32_t frameStamp = 0;
    int triangleCount = 0;
    std::unique_ptr<RenderMesh> renderMesh; // built for this part alone
    int attributeId = 0;                    // its subset in a whole-mesh RenderMesh

    bool stripped = false;
    bool trigger = false;
    bool noShadow = false;
    bool transparent = false; // "T:"
    bool overlay = false;     // "O:"
    bool event = false;       // "E:"

    bool hasName = false;
    std::string name;
    float extra[3] = {0.0f, 0.0f, 0.0f}; // stored with the part in the file; nothing reads them
};
