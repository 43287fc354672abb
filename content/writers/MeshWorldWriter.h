#pragma once
// ".meshworld" files: markers, paths, lights, fog and ambient colours, world vertices and the mesh tree.

#include "content/writers/ByteBuffer.h"
#include "content/writers/MeshTypes.h"

namespace content {

struct WorldMarker {
    std::string name;
    Vec3 position;
    Vec3 rotation;  // degrees; the second angle is the turn about y
    bool hasMaterial = false;
    Material material;
};

struct WorldPath {
    std::string name;
    std::vector<Vec3> points;  // y is stored but the game drops it
};

struct WorldLight {
    int type = 0;  // 0 directional; any other type is written as the type word alone
    Vec3 position{0, 1000, 0};
    Vec3 target{0, 0, 0};
    Color4 diffuse{1, 1, 1, 1};
};

// A strip given by reference into the world vertex array (triangle count, first vertex).
struct WorldStripRef {
    int triangles = 0;
    int first = 0;
};

struct WorldPart {
    std::string name;
    Material material;
    std::vector<Strip> strips;            // vertices appended to the world array by the writer
    std::vector<WorldStripRef> rawStrips;  // indices into WorldFile::rawVertices (written first)
};

struct WorldNode {
    std::vector<WorldNode> children;  // a node with children holds no parts
    std::vector<WorldPart> parts;
    bool hasBox = false;  // false: computed from the node's geometry
    Box box;
};

struct WorldFile {
    std::vector<WorldMarker> markers;
    std::vector<WorldPath> paths;
    std::vector<WorldLight> lights;
    Vec3 fog{0.5f, 0.7f, 1.0f};
    Vec3 ambient{0.4f, 0.4f, 0.4f};
    std::vector<MeshVertex> rawVertices;
    WorldNode root;
};

WorldMarker MakeMarker(const std::string& name, Vec3 position, Vec3 rotation = {});
WorldMarker MakeMarker(const std::string& name, Vec3 position, Vec3 rotation, const Material& material);
WorldPart MakePart(const std::string& name, const Material& material, std::vector<Strip> strips);

Bytes EncodeMeshWorld(const WorldFile& world);
bool WriteMeshWorld(const std::string& path, const WorldFile& world);
// Round-trip reader: every strip comes back as a rawStrips entry over rawVertices.
bool ReadMeshWorld(const Bytes& data, WorldFile& world);

// Every vertex of the tree's strips, raw strips resolved against the given array.
std::vector<Vec3> NodePoints(const WorldNode& node, const std::vector<MeshVertex>& rawVertices);

}  // namespace content
