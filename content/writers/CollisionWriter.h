#pragma once
// ".meshcollision" files: a tree of groups whose leaves hold named triangle lists.

#include "content/writers/ByteBuffer.h"
#include "content/writers/MeshTypes.h"

namespace content {

struct CollisionPart {
    std::string name;  // empty: written with length 0 and no name
    std::vector<std::array<Vec3, 3>> triangles;
};

struct CollisionNode {
    std::vector<CollisionNode> children;
    std::vector<CollisionPart> parts;
    bool hasBox = false;
    Box box;
};

Bytes EncodeMeshCollision(const CollisionNode& root);
bool WriteMeshCollision(const std::string& path, const CollisionNode& root);
bool ReadMeshCollision(const Bytes& data, CollisionNode& root);

}  // namespace content
