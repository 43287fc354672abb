/*
 * Turns a tree of collision nodes into bytes and back. Both directions walk the tree depth first
 * in the same field order: six box floats, a child count, and only when that count is zero a list
 * of parts with their triangles. The two sides must therefore change together. While reading,
 * running out of data sets the cursor's failed flag, which ends the counted loops and makes the
 * result false.
 */
#include "content/writers/CollisionWriter.h"

namespace content {

namespace {

void Points(const CollisionNode& node, std::vector<Vec3>& out) {
    for (const CollisionNode& child : node.children) Points(child, out);
    for (const CollisionPart& part : node.parts)
        for (const auto& t : part.triangles) out.insert(out.end(), t.begin(), t.end());
}

void EncodeNode(ByteBuffer& out, const CollisionNode& node) {
    Box box = node.box;
    // Without a preset box the bounds come from the triangles at and below this node; no triangles
    // gives a zero box.
    if (!node.hasBox) {
        std::vector<Vec3> points;
        Points(node, points);
        box = BoxOf(points);
    }
    for (float f : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z}) out.F32(f);
    if (!node.children.empty()) {
        out.I32(static_cast<std::int32_t>(node.children.size()));
        for (const CollisionNode& child : node.children) EncodeNode(out, child);
        return;
    }
    // The zero child count marks a leaf and tells ReadNode that parts follow.
    out.I32(0);
    out.I32(static_cast<std::int32_t>(node.parts.size()));
    for (const CollisionPart& part : node.parts) {
        // Name counts the terminating zero, so it would give an empty name length 1; a bare 0 is
        // written instead.
        if (part.name.empty())
            out.I32(0);
        else
            out.Name(part.name);
        out.I32(static_cast<std::int32_t>(part.triangles.size()));
        for (const auto& t : part.triangles)
            for (const Vec3& p : t) {
                out.F32(p.x);
                out.F32(p.y);
                out.F32(p.z);
            }
    }
}

bool ReadNode(ByteCursor& in, CollisionNode& node, int depth) {
    node.hasBox = true;
    // Braced lists evaluate left to right, so x, y and z are read in file order.
    node.box.min = {in.F32(), in.F32(), in.F32()};
    node.box.max = {in.F32(), in.F32(), in.F32()};
    std::int32_t groups = in.I32();
    if (groups > 0) {
        // The root has depth 0, so a node at depth 65 may be a leaf but may not have children.
        if (depth > 64) return false;
        for (std::int32_t i = 0; i < groups && !in.failed; ++i) {
            node.children.emplace_back();
            if (!ReadNode(in, node.children.back(), depth + 1)) return false;
        }
        return !in.failed;
    }
    std::int32_t parts = in.I32();
    for (std::int32_t i = 0; i < parts && !in.failed; ++i) {
        CollisionPart part;
        std::int32_t length = in.I32();
        if (length > 0) part.name = in.Name(length);
        std::int32_t count = in.I32();
        for (std::int32_t k = 0; k < count && !in.failed; ++k) {
            std::array<Vec3, 3> t;
            for (Vec3& p : t) p = {in.F32(), in.F32(), in.F32()};
            part.triangles.push_back(t);
        }
        node.parts.push_back(part);
    }
    return !in.failed;
}

}  // namespace

Bytes EncodeMeshCollision(const CollisionNode& root) {
    ByteBuffer out;
    EncodeNode(out, root);
    return out.bytes;
}

bool WriteMeshCollision(const std::string& path, const CollisionNode& root) {
    return SaveFile(path, EncodeMeshCollision(root));
}

bool ReadMeshCollision(const Bytes& data, CollisionNode& root) {
    ByteCursor in(data);
    root = {};
    return ReadNode(in, root, 0) && !in.failed;
}

}  // namespace content
