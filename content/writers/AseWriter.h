#pragma once
// ASE text meshes, the fallback the mesh readers import when no binary file exists.
// Input is in the game's frame (y up); the file gets z up with every face's vertex order reversed.

#include "content/writers/MeshTypes.h"

namespace content {

struct AsePart {
    int material = 0;
    std::vector<std::array<MeshVertex, 3>> triangles;
    Vec3 position;  // written as the node's TM_POS
};

struct AseFile {
    std::vector<Material> materials;  // "texture" becomes the BITMAP path
    std::vector<AsePart> parts;
    bool vertexNormals = true;  // false: face normals only
};

// Lines end with a carriage return; the file ends with an empty line, where the import stops.
std::string EncodeAse(const AseFile& ase);
bool WriteAse(const std::string& path, const AseFile& ase);

}  // namespace content
