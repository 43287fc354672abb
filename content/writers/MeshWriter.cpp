/*
 * Turns a MeshFile into the bytes of a ".mesh" model and reads them back. EncodeMesh walks parts,
 * strips and vertices into one ByteBuffer and ends with the bounding box; ReadMesh takes the
 * fields in the same order from a ByteCursor. The layout has no tags or offsets, so an encoder and
 * its reader must change together, field for field.
 */
#include "content/writers/MeshWriter.h"

namespace content {

namespace {

void Color(ByteBuffer& out, const Color4& c) {
    out.F32(c.r);
    out.F32(c.g);
    out.F32(c.b);
    out.F32(c.a);
}

Color4 ReadColor(ByteCursor& in) {
    Color4 c;
    c.r = in.F32();
    c.g = in.F32();
    c.b = in.F32();
    c.a = in.F32();
    return c;
}

}  // namespace

void EncodeVertex(ByteBuffer& out, const MeshVertex& v) {
    for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v}) out.F32(f);
}

MeshVertex ReadVertex(ByteCursor& in) {
    MeshVertex v;
    for (float* f : {&v.x, &v.y, &v.z, &v.nx, &v.ny, &v.nz, &v.u, &v.v}) *f = in.F32();
    return v;
}

void EncodeMaterial(ByteBuffer& out, const Material& m) {
    Color(out, m.ambient);
    Color(out, m.diffuse);
    Color(out, m.specular);
    Color(out, m.emissive);
    out.F32(m.power);
    out.I32(m.stencil);
    // The flag tells ReadMaterial whether a name follows; it reads a length and the text only
    // after a nonzero value.
    out.I32(m.texture.empty() ? 0 : 1);
    if (!m.texture.empty()) out.Name(m.texture);
}

Material ReadMaterial(ByteCursor& in) {
    Material m;
    m.ambient = ReadColor(in);
    m.diffuse = ReadColor(in);
    m.specular = ReadColor(in);
    m.emissive = ReadColor(in);
    m.power = in.F32();
    m.stencil = in.I32();
    if (in.I32() != 0) m.texture = in.Name(in.I32());
    return m;
}

Bytes EncodeMesh(const MeshFile& mesh) {
    ByteBuffer out;
    out.I32(static_cast<std::int32_t>(mesh.parts.size()));
    std::vector<Vec3> points;
    for (const MeshFilePart& part : mesh.parts) {
        // The zero stands where a name's length would, so ReadMesh reads a name of no characters.
        if (part.name.empty())
            out.I32(0);
        else
            out.Name(part.name);
        for (float f : part.extra) out.F32(f);
        EncodeMaterial(out, part.material);
        out.I32(static_cast<std::int32_t>(part.strips.size()));
        for (const Strip& strip : part.strips) {
            // Triangles are counted, not vertices: a strip of 4 vertices writes 2, and ReadMesh
            // adds the 2 back.
            out.I32(static_cast<std::int32_t>(strip.size() - 2));
            for (const MeshVertex& v : strip) {
                EncodeVertex(out, v);
                points.push_back(v.Position());
            }
        }
    }
    // points holds the position of every vertex written above; it matters only when the mesh
    // brings no box.
    Box box = mesh.hasBox ? mesh.box : BoxOf(points);
    for (float f : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z}) out.F32(f);
    return out.bytes;
}

bool WriteMesh(const std::string& path, const MeshFile& mesh) { return SaveFile(path, EncodeMesh(mesh)); }

bool ReadMesh(const Bytes& data, MeshFile& mesh) {
    ByteCursor in(data);
    mesh = {};
    std::int32_t count = in.I32();
    // Testing failed here and in the inner loops stops a large count from running on after the
    // data has ended.
    for (std::int32_t i = 0; i < count && !in.failed; ++i) {
        MeshFilePart part;
        part.name = in.Name(in.I32());
        for (float& f : part.extra) f = in.F32();
        part.material = ReadMaterial(in);
        std::int32_t strips = in.I32();
        for (std::int32_t s = 0; s < strips && !in.failed; ++s) {
            std::int32_t n = in.I32();
            Strip strip;
            for (std::int32_t k = 0; k < n + 2 && !in.failed; ++k) strip.push_back(ReadVertex(in));
            part.strips.push_back(strip);
        }
        mesh.parts.push_back(part);
    }
    mesh.hasBox = true;
    // Braces fix the evaluation order from left to right, so the three reads land in x, y and z.
    mesh.box.min = {in.F32(), in.F32(), in.F32()};
    mesh.box.max = {in.F32(), in.F32(), in.F32()};
    return !in.failed;
}

}  // namespace content
