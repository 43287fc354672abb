/*
 * Writes a world description to bytes and reads it back: markers, paths, lights, fog and ambient
 * colours, one shared vertex array, then a tree of nodes whose leaves hold parts. Strips in the
 * tree are stored as a triangle count and a first index into that array, so the encoder first
 * gathers the vertices and then walks the tree again, handing out indices in the same order. The
 * reader follows the same field order, and the cursor's failed flag ends its loops when the data
 * runs out.
 */
#include "content/writers/MeshWorldWriter.h"

#include "content/writers/MeshWriter.h"

namespace content {

namespace {

// Appends strip vertices depth first, children in order, then parts and strips in order.
// EncodeNode must visit them identically, or the stored first indices would point at other strips'
// vertices.
void CollectVertices(const WorldNode& node, std::vector<MeshVertex>& out) {
    for (const WorldNode& child : node.children) CollectVertices(child, out);
    if (!node.children.empty()) return;  // such a node's parts are not written
    for (const WorldPart& part : node.parts)
        for (const Strip& strip : part.strips) out.insert(out.end(), strip.begin(), strip.end());
}

void EncodeBox(ByteBuffer& out, const Box& box) {
    for (float f : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z}) out.F32(f);
}

// Strips are numbered in the same walk as CollectVertices, so the running index is their first vertex.
void EncodeNode(ByteBuffer& out, const WorldNode& node, const std::vector<MeshVertex>& raw, int& next) {
    // A preset box is written as it stands; otherwise the bounds cover the node's whole subtree,
    // with raw strips looked up in the raw array.
    EncodeBox(out, node.hasBox ? node.box : BoxOf(NodePoints(node, raw)));
    if (!node.children.empty()) {
        out.I32(static_cast<std::int32_t>(node.children.size()));
        for (const WorldNode& child : node.children) EncodeNode(out, child, raw, next);
        return;
    }
    // Zero children marks a leaf; ReadNode looks for parts only after this value.
    out.I32(0);
    out.I32(static_cast<std::int32_t>(node.parts.size()));
    for (const WorldPart& part : node.parts) {
        out.Name(part.name);
        EncodeMaterial(out, part.material);
        // Both kinds of strip share one count and one record layout, so a reader can't tell them
        // apart.
        out.I32(static_cast<std::int32_t>(part.strips.size() + part.rawStrips.size()));
        for (const Strip& strip : part.strips) {
            // A strip of n vertices draws n - 2 triangles. With 10 raw vertices, strips of 5 and 4
            // vertices are written as (3, 10) and (2, 15), leaving next at 19.
            out.I32(static_cast<std::int32_t>(strip.size() - 2));
            out.I32(next);
            next += static_cast<int>(strip.size());
        }
        // These indices need no shift, because the raw vertices stand at the front of the array.
        // They don't advance next either, as they add no vertices.
        for (const WorldStripRef& ref : part.rawStrips) {
            out.I32(ref.triangles);
            out.I32(ref.first);
        }
    }
}


Box ReadBox(ByteCursor& in) {
    Box box;
    box.min = {in.F32(), in.F32(), in.F32()};
    box.max = {in.F32(), in.F32(), in.F32()};
    return box;
}

bool ReadNode(ByteCursor& in, WorldNode& node, int depth) {
    // Marking the box as preset makes a later encode write the stored values instead of computing
    // new ones.
    node.hasBox = true;
    node.box = ReadBox(in);
    std::int32_t children = in.I32();
    if (children > 0) {
        // Limits the recursion: with the root at depth 0, a node at depth 65 may only be a leaf.
        if (depth > 64) return false;
        for (std::int32_t i = 0; i < children && !in.failed; ++i) {
            node.children.emplace_back();
            if (!ReadNode(in, node.children.back(), depth + 1)) return false;
        }
        return !in.failed;
    }
    std::int32_t parts = in.I32();
    for (std::int32_t i = 0; i < parts && !in.failed; ++i) {
        WorldPart part;
        std::int32_t length = in.I32();
        // A part name longer than 256, terminating zero included, rejects the whole file.
        if (length > 256) return false;
        part.name = in.Name(length);
        part.material = ReadMaterial(in);
        std::int32_t strips = in.I32();
        for (std::int32_t s = 0; s < strips && !in.failed; ++s) {
            WorldStripRef ref;
            ref.triangles = in.I32();
            ref.first = in.I32();
            part.rawStrips.push_back(ref);
        }
        node.parts.push_back(part);
    }
    return !in.failed;
}

}  // namespace

// Gathers positions recursively, children before the node's own parts. Vertices shared between
// strips appear more than once, which does not matter for a bounding box.
std::vector<Vec3> NodePoints(const WorldNode& node, const std::vector<MeshVertex>& raw) {
    std::vector<Vec3> points;
    for (const WorldNode& child : node.children) {
        std::vector<Vec3> more = NodePoints(child, raw);
        points.insert(points.end(), more.begin(), more.end());
    }
    for (const WorldPart& part : node.parts) {
        for (const Strip& strip : part.strips)
            for (const MeshVertex& v : strip) points.push_back(v.Position());
        // A strip of n triangles spans n + 2 vertices: first 4 with 3 triangles covers 4 to 8.
        // Indices outside the raw array are skipped.
        for (const WorldStripRef& ref : part.rawStrips)
            for (int i = ref.first; i < ref.first + ref.triangles + 2; ++i)
                if (i >= 0 && i < static_cast<int>(raw.size())) points.push_back(raw[i].Position());
    }
    return points;
}

WorldMarker MakeMarker(const std::string& name, Vec3 position, Vec3 rotation) {
    WorldMarker m;
    m.name = name;
    m.position = position;
    m.rotation = rotation;
    return m;
}

WorldMarker MakeMarker(const std::string& name, Vec3 position, Vec3 rotation, const Material& material) {
    WorldMarker m = MakeMarker(name, position, rotation);
    // The flag is what makes EncodeMeshWorld write the material; setting the material alone would
    // have no effect on the file.
    m.hasMaterial = true;
    m.material = material;
    return m;
}

WorldPart MakePart(const std::string& name, const Material& material, std::vector<Strip> strips) {
    WorldPart part;
    part.name = name;
    part.material = material;
    part.strips = std::move(strips);
    return part;
}

// The sections have no tags or offsets, so a reader finds each one only by consuming everything
// before it. Their order and counts must match ReadMeshWorld.
Bytes EncodeMeshWorld(const WorldFile& world) {
    ByteBuffer out;
    out.I32(static_cast<std::int32_t>(world.markers.size()));
    for (const WorldMarker& m : world.markers) {
        out.Name(m.name);
        for (float f : {m.position.x, m.position.y, m.position.z, m.rotation.x, m.rotation.y, m.rotation.z})
            out.F32(f);
        // The flag is always written and tells the reader whether a material follows.
        out.I32(m.hasMaterial ? 1 : 0);
        if (m.hasMaterial) EncodeMaterial(out, m.material);
    }
    out.I32(static_cast<std::int32_t>(world.paths.size()));
    for (const WorldPath& p : world.paths) {
        out.Name(p.name);
        out.I32(static_cast<std::int32_t>(p.points.size()));
        for (const Vec3& point : p.points) {
            out.F32(point.x);
            out.F32(point.y);
            out.F32(point.z);
        }
    }
    out.I32(static_cast<std::int32_t>(world.lights.size()));
    for (const WorldLight& light : world.lights) {
        out.I32(light.type);
        // Only type 0 has a body; the reader makes the same test to stay aligned with the data.
        if (light.type != 0) continue;
        for (float f : {light.position.x, light.position.y, light.position.z, light.target.x, light.target.y,
                        light.target.z, light.diffuse.r, light.diffuse.g, light.diffuse.b})
            out.F32(f);
    }
    for (float f : {world.fog.x, world.fog.y, world.fog.z, world.ambient.x, world.ambient.y, world.ambient.z})
        out.F32(f);

    // Raw vertices go first so that existing rawStrips indices stay valid; the strips' own
    // vertices follow.
    std::vector<MeshVertex> vertices = world.rawVertices;
    CollectVertices(world.root, vertices);
    out.I32(static_cast<std::int32_t>(vertices.size()));
    for (const MeshVertex& v : vertices) EncodeVertex(out, v);
    // Numbering starts just past the raw vertices, at the place where CollectVertices began
    // appending.
    int next = static_cast<int>(world.rawVertices.size());
    EncodeNode(out, world.root, world.rawVertices, next);
    return out.bytes;
}

bool WriteMeshWorld(const std::string& path, const WorldFile& world) {
    return SaveFile(path, EncodeMeshWorld(world));
}

bool ReadMeshWorld(const Bytes& data, WorldFile& world) {
    ByteCursor in(data);
    // Clears earlier content, since everything below is appended. After a failed read, the world
    // holds whatever was read up to then.
    world = {};
    std::int32_t markers = in.I32();
    for (std::int32_t i = 0; i < markers && !in.failed; ++i) {
        WorldMarker m;
        // The inner call reads the length prefix, which Name then uses as its byte count.
        m.name = in.Name(in.I32());
        m.position = {in.F32(), in.F32(), in.F32()};
        m.rotation = {in.F32(), in.F32(), in.F32()};
        m.hasMaterial = in.I32() != 0;
        if (m.hasMaterial) m.material = ReadMaterial(in);
        world.markers.push_back(m);
    }
    std::int32_t paths = in.I32();
    for (std::int32_t i = 0; i < paths && !in.failed; ++i) {
        WorldPath p;
        p.name = in.Name(in.I32());
        std::int32_t points = in.I32();
        for (std::int32_t k = 0; k < points && !in.failed; ++k) p.points.push_back({in.F32(), in.F32(), in.F32()});
        world.paths.push_back(p);
    }
    std::int32_t lights = in.I32();
    for (std::int32_t i = 0; i < lights && !in.failed; ++i) {
        WorldLight light;
        light.type = in.I32();
        if (light.type == 0) {
            light.position = {in.F32(), in.F32(), in.F32()};
            light.target = {in.F32(), in.F32(), in.F32()};
            // Only three colour channels are stored, so alpha is set to 1.
            light.diffuse = {in.F32(), in.F32(), in.F32(), 1};
        }
        world.lights.push_back(light);
    }
    world.fog = {in.F32(), in.F32(), in.F32()};
    world.ambient = {in.F32(), in.F32(), in.F32()};
    std::int32_t count = in.I32();
    // The whole array lands in rawVertices, which lets the first indices read with the tree be
    // used unchanged. An overlong count stops at the first read past the end.
    for (std::int32_t i = 0; i < count && !in.failed; ++i) world.rawVertices.push_back(ReadVertex(in));
    return ReadNode(in, world.root, 0) && !in.failed;
}

}  // namespace content
