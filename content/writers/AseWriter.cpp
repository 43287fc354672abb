/*
 * Turns an AseFile into ASE text and saves it. EncodeAse writes the material list first, since
 * parts refer to materials by index, then one GEOMOBJECT block per part with its vertices, faces,
 * texture coordinates and normals. Vertices are not shared, so a single numbering, face * 3 +
 * corner, ties all those lists together. Lines collects the text in memory, and WriteAse hands the
 * finished string to SaveText.
 */
#include "content/writers/AseWriter.h"

#include "content/writers/ByteBuffer.h"

#include <cstdarg>
#include <cstdio>

namespace content {

namespace {

class Lines {
public:
    // The format attribute counts the implicit object as argument 1, so the format string is 2 and
    // its values start at 3. A line keeps at most 511 characters, as vsnprintf cuts what does not
    // fit.
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
        text += "\r\n";
    }
    std::string text;
};

}  // namespace

std::string EncodeAse(const AseFile& ase) {
    Lines out;
    out.Add("*3DSMAX_ASCIIEXPORT 200");
    out.Add("*MATERIAL_LIST {");
    out.Add("*MATERIAL_COUNT %d", static_cast<int>(ase.materials.size()));
    for (std::size_t i = 0; i < ase.materials.size(); ++i) {
        const Material& m = ase.materials[i];
        out.Add("*MATERIAL %d {", static_cast<int>(i));
        out.Add("*MATERIAL_AMBIENT %.4f %.4f %.4f", m.ambient.r, m.ambient.g, m.ambient.b);
        out.Add("*MATERIAL_DIFFUSE %.4f %.4f %.4f", m.diffuse.r, m.diffuse.g, m.diffuse.b);
        out.Add("*MATERIAL_SPECULAR %.4f %.4f %.4f", m.specular.r, m.specular.g, m.specular.b);
        out.Add("*MATERIAL_SHINE %.4f", m.power / 100.0f);
        out.Add("*MATERIAL_SHINESTRENGTH 1.0000");
        // Transparency is the inverse of alpha: an alpha of 0.6 is written as 0.4000.
        out.Add("*MATERIAL_TRANSPARENCY %.4f", 1.0f - m.diffuse.a);
        // A stencil material is marked by an empty reflection block; its texture still goes into
        // the diffuse block below.
        if (m.stencil) out.Add("*MAP_REFLECT {");
        if (m.stencil) out.Add("}");
        if (!m.texture.empty()) {
            out.Add("*MAP_DIFFUSE {");
            out.Add("*BITMAP \"%s\"", m.texture.c_str());
            out.Add("}");
        }
        out.Add("}");
    }
    out.Add("}");
    for (const AsePart& part : ase.parts) {
        const int faces = static_cast<int>(part.triangles.size());
        out.Add("*GEOMOBJECT {");
        out.Add("*NODE_NAME \"part\"");
        out.Add("*NODE_TM {");
        out.Add("*TM_POS %.4f %.4f %.4f", part.position.x, part.position.z, part.position.y);
        out.Add("}");
        out.Add("*MESH {");
        // Every face gets its own three vertices; the file frame swaps y and z.
        out.Add("*MESH_NUMVERTEX %d", faces * 3);
        out.Add("*MESH_VERTEX_LIST {");
        for (int f = 0; f < faces; ++f)
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = part.triangles[f][k];
                // Corner 1 of face 2 becomes vertex 7; the texture coordinates and vertex normals
                // must use the same number.
                out.Add("*MESH_VERTEX %d %.4f %.4f %.4f", f * 3 + k, v.x, v.z, v.y);
            }
        out.Add("}");
        out.Add("*MESH_NUMFACES %d", faces);
        out.Add("*MESH_FACE_LIST {");
        // The importer reads A, B, C as (A, C, B): writing (0, 2, 1) gives back (0, 1, 2).
        for (int f = 0; f < faces; ++f) out.Add("*MESH_FACE %d: A: %d B: %d C: %d", f, f * 3, f * 3 + 2, f * 3 + 1);
        out.Add("}");
        out.Add("*MESH_NUMTVERTEX %d", faces * 3);
        out.Add("*MESH_TVERTLIST {");
        for (int f = 0; f < faces; ++f)
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = part.triangles[f][k];
                // The v axis is flipped, so 0.25 is written as 0.7500.
                out.Add("*MESH_TVERT %d %.4f %.4f 0.0000", f * 3 + k, v.u, 1.0f - v.v);
            }
        out.Add("}");
        out.Add("*MESH_TFACELIST {");
        // Same corner order as in the face list, or the texture coordinates would land on the
        // wrong corners.
        for (int f = 0; f < faces; ++f) out.Add("*MESH_TFACE %d %d %d %d", f, f * 3, f * 3 + 2, f * 3 + 1);
        out.Add("}");
        out.Add("*MESH_NORMALS {");
        for (int f = 0; f < faces; ++f) {
            const auto& t = part.triangles[f];
            // The normal comes from the corners in their original order in the game's frame; y and
            // z are swapped only when it is written.
            Vec3 n = Normalized(Cross(t[1].Position() - t[0].Position(), t[2].Position() - t[0].Position()));
            out.Add("*MESH_FACENORMAL %d %.4f %.4f %.4f", f, n.x, n.z, n.y);
            if (!ase.vertexNormals) continue;
            // the importer assigns them to the first, third and second vertex
            for (int k : {0, 2, 1})
                out.Add("*MESH_VERTEXNORMAL %d %.4f %.4f %.4f", f * 3 + k, t[k].nx, t[k].nz, t[k].ny);
        }
        out.Add("}");
        out.Add("}");
        out.Add("*MATERIAL_REF %d", part.material);
        out.Add("}");
    }
    // Add has already ended the last line, so this extra pair makes the empty one.
    return out.text + "\r\n";
}

bool WriteAse(const std::string& path, const AseFile& ase) { return SaveText(path, EncodeAse(ase)); }

}  // namespace content
