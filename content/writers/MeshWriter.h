#pragma once
// ".mesh" models: parts (one material each) made of strips, then the bounding box.

#include "content/writers/ByteBuffer.h"
#include "content/writers/MeshTypes.h"

namespace content {

struct MeshFilePart {
    std::string name;  // empty: no name
    float extra[3] = {0, 0, 0};
    Material material;
    std::vector<Strip> strips;
};

struct MeshFile {
    std::vector<MeshFilePart> parts;
    bool hasBox = false;  // false: the box is computed from the strips
    Box box;
};

Bytes EncodeMesh(const MeshFile& mesh);
bool WriteMesh(const std::string& path, const MeshFile& mesh);
// Round-trip reader for checks; false when the data ends early.
bool ReadMesh(const Bytes& data, MeshFile& mesh);

// Material block and vertex shared by the mesh formats.
void EncodeMaterial(ByteBuffer& out, const Material& material);
Material ReadMaterial(ByteCursor& in);
void EncodeVertex(ByteBuffer& out, const MeshVertex& vertex);
MeshVertex ReadVertex(ByteCursor& in);

}  // namespace content
