/*
 * Turns a text scene export into mesh parts and materials. ImportAse splits each line into tokens
 * and runs the action whose keyword equals the first one; the actions share an ImportState that
 * remembers the current material, part, face array and face. Face lines copy vertex positions, so
 * the vertices must be read before the faces that use them. Texture and normal lines then edit
 * those stored faces, and the parts receive their triangles after the last line. Material indexes
 * are checked at the end, before the optional stripping.
 */
#include "world/mesh/AseImport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "world/mesh/AseLineReader.h"
#include "world/mesh/Mesh.h"
#include "world/mesh/MeshMaterial.h"

namespace {

// Bounds the array MaterialCount allocates, whatever number the file declares.
constexpr int kMaxAseMaterials = 4096;
constexpr int kMaxAseCount = 1 << 24;
constexpr const char* kVertexKeyword = "*MESH_VERTEX";
constexpr const char* kTextureVertexKeyword = "*MESH_TVERT";
constexpr const char* kFaceKeyword = "*MESH_FACE";

// Names a face by indexes, which stay valid while faceArrays grows.
struct FaceRef {
    int array;
    int face;
};

struct ImportState {
    Mesh* mesh = nullptr;
    const AseLineReader* reader = nullptr;
    std::vector<std::string> tokens;
    int material = 0;
    // Set by a *MATERIAL line and cleared by the first line of their colour, so later colour lines
    // are skipped until the next *MATERIAL.
    bool pendingAmbient = false, pendingDiffuse = false, pendingSpecular = false;
    MeshPart orphan; // the part of lines before the first geometry object
    MeshPart* part = &orphan;
    std::vector<std::vector<FaceRef>> partFaces{1}; // index 0: the orphan part
    int partIndex = 0;
    int currentFace = 0;
    int normalCounter = 0;
    std::vector<MeshVertex> positions;
    std::vector<float> texture; // u, v pairs
    // Every face array lives to the end of the import, so each holds only the faces its lines
    // touched (a face no line touched reads as zeros) below its count.
    struct FaceArray {
        size_t count = 0;
        std::unordered_map<int, MeshTriangle> faces;
    };
    std::vector<FaceArray> faceArrays;

    // A missing token reads as 0, and atoi stops at the first character that is no digit, so the
    // face label "12:" reads as 12.
    int Int(size_t i) const { return i < tokens.size() ? std::atoi(tokens[i].c_str()) : 0; }
    float Float(size_t i) const { return i < tokens.size() ? float(std::atof(tokens[i].c_str())) : 0.0f; }
    Material* CurrentMaterial() const
    {
        return material >= 0 && material < mesh->materialCount ? &mesh->materials[material] : nullptr;
    }
    // Looks in the newest face array. The map creates a zeroed face on first touch, and its
    // elements do not move when it grows, so the pointer outlasts later insertions.
    MeshTriangle* Face(int f)
    {
        if (faceArrays.empty() || f < 0 || size_t(f) >= faceArrays.back().count) return nullptr;
        return &faceArrays.back().faces[f];
    }
};

// Exchanging y and z makes the file's up vector (0, 0, 1) into (0, 1, 0). Positions are exchanged
// the same way, and because that mirrors the geometry, the corner order of faces is reversed too.
Vector UnitSwapped(float x, float y, float z)
{
    Vector v(x, z, y);
    v.Normalize();
    return v;
}

void SetNormal(MeshVertex& vertex, const Vector& n)
{
    vertex.nx = n.x;
    vertex.ny = n.y;
    vertex.nz = n.z;
}

// Shortest line that fills an entry: its keyword, a blank and a one-digit index.
size_t MinEntryLine(const char* keyword)
{
    return std::strlen(keyword) + 2;
}

// A negative count becomes 0. NumFaces uses this number without the cut for file size, because a
// face array stores touched faces and not its declared count.
size_t DeclaredCount(const ImportState& s)
{
    const int n = s.Int(1);
    return std::min(size_t(n < 0 ? 0 : n), size_t(kMaxAseCount));
}

// A count line's number, cut to the entries the rest of the file has room for: each needs
// a line of its own.
size_t CountArgument(const ImportState& s, const char* entryKeyword)
{
    // "*MESH_VERTEX" needs at least 12 + 2 = 14 bytes a line, so with 1400 bytes left a declared
    // million vertices allocates 100.
    return std::min(DeclaredCount(s), s.reader->Remaining() / MinEntryLine(entryKeyword));
}

void MaterialCount(ImportState& s)
{
    int n = s.Int(1);
    if (n < 0) n = 0;
    if (n > kMaxAseMaterials) n = kMaxAseMaterials;
    // A second count line replaces the whole array, as SetMaterials first frees the one the mesh
    // owns.
    s.mesh->SetMaterials(n ? new Material[n] : nullptr, n, true);
}

void MaterialStart(ImportState& s)
{
    s.material = s.Int(1);
    s.pendingAmbient = s.pendingDiffuse = s.pendingSpecular = true;
}

void MaterialAmbient(ImportState& s)
{
    Material* m = s.CurrentMaterial();
    if (!s.pendingAmbient) return;
    s.pendingAmbient = false;
    if (m) MaterialAccess::SetAmbient(*m, s.Float(1), s.Float(2), s.Float(3), 1.0f);
}

void MaterialDiffuse(ImportState& s)
{
    Material* m = s.CurrentMaterial();
    if (!s.pendingDiffuse) return;
    s.pendingDiffuse = false;
    if (m) MaterialAccess::SetDiffuse(*m, s.Float(1), s.Float(2), s.Float(3), 1.0f);
}

void MapReflect(ImportState& s)
{
    if (Material* m = s.CurrentMaterial()) m->stencil = true;
}

void MaterialSpecular(ImportState& s)
{
    Material* m = s.CurrentMaterial();
    if (!s.pendingSpecular) return;
    s.pendingSpecular = false;
    if (m) MaterialAccess::SetSpecular(*m, s.Float(1), s.Float(2), s.Float(3), 1.0f);
}

void MaterialRef(ImportState& s)
{
    // Stored unchecked; ImportAse replaces an index outside the material array with 0 once the
    // file is read.
    s.part->materialIndex = s.Int(1);
}

void ShineStrength(ImportState& s)
{
    if (Material* m = s.CurrentMaterial()) MaterialAccess::ScaleSpecular(*m, s.Float(1));
}

void Shine(ImportState& s)
{
    if (Material* m = s.CurrentMaterial()) MaterialAccess::SetPower(*m, s.Float(1) * 100.0f);
}

void Transparency(ImportState& s)
{
    Material* m = s.CurrentMaterial();
    if (!m) return;
    // The file gives transparency: 0.25 becomes alpha 0.75 and marks the material translucent,
    // while 0 leaves that flag as it was.
    const float alpha = 1.0f - s.Float(1);
    MaterialAccess::SetAlphas(*m, alpha);
    if (alpha != 1.0f) m->translucent = true;
}

// Only the file name is kept: the path a modelling package wrote is not a place to read from.
std::string BitmapName(const std::string& token)
{
    // Drops the opening quote, then cuts at the closing one and after the last separator:
    // "C:\maps\wood.tga" in quotes gives wood.tga.
    std::string path = token.size() > 1 ? token.substr(1) : std::string();
    size_t quote = path.find('"');
    if (quote != std::string::npos) path.resize(quote);
    size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Bitmap(ImportState& s)
{
    Material* m = s.CurrentMaterial();
    if (!m || s.tokens.size() < 2) return;
    std::string name = BitmapName(s.tokens[1]);
    if (!name.empty()) MaterialAccess::LoadTexture(*m, s.mesh->graphics, name);
}

void GeomObject(ImportState& s)
{
    s.mesh->parts.push_back(std::make_unique<MeshPart>());
    // The part lives on the heap, so this pointer survives growth of the parts vector.
    s.part = s.mesh->parts.back().get();
    s.partFaces.emplace_back();
    // The orphan list holds index 0, so the faces of mesh part p are kept at p + 1.
    s.partIndex = int(s.partFaces.size()) - 1;
}

void TmPos(ImportState& s)
{
    s.part->extra[0] = s.Float(1);
    s.part->extra[1] = s.Float(3);
    s.part->extra[2] = s.Float(2);
}

void NumVertex(ImportState& s)
{
    // Starts a fresh array of zeroed vertices; Vertex drops lines whose index lies beyond it.
    s.positions.assign(CountArgument(s, kVertexKeyword), MeshVertex());
}

void NumTVertex(ImportState& s)
{
    s.texture.assign(CountArgument(s, kTextureVertexKeyword) * 2, 0.0f);
}

void Vertex(ImportState& s)
{
    int i = s.Int(1);
    if (i < 0 || i >= int(s.positions.size())) return;
    MeshVertex& v = s.positions[i];
    v.x = s.Float(2);
    v.y = s.Float(4);
    v.z = s.Float(3);
    // The box grows with each accepted vertex line, whether or not a face uses the vertex.
    s.mesh->box.Include(v.x, v.y, v.z);
}

void NumFaces(ImportState& s)
{
    // Adds an array instead of replacing the last one, since partFaces still refers to faces of
    // earlier arrays.
    s.faceArrays.push_back({DeclaredCount(s), {}});
}

void TVert(ImportState& s)
{
    int i = s.Int(1);
    if (i < 0 || i >= int(s.texture.size() / 2)) return;
    s.texture[i * 2] = s.Float(2);
    s.texture[i * 2 + 1] = s.Float(3);
}

void FaceLine(ImportState& s)
{
    const int f = s.Int(1);
    MeshTriangle* face = s.Face(f);
    if (!face) return;
    // In "*MESH_FACE 3: A: 0 B: 1 C: 2" the corner numbers are tokens 3, 5 and 7, so the stored
    // order is 0, 2, 1.
    const int order[3] = {s.Int(3), s.Int(7), s.Int(5)}; // p, r, q: the winding reversed
    // The three indexes are tested before anything is written, so a bad line leaves no half-filled
    // face and no reference from the part.
    for (int k = 0; k < 3; k++) {
        const int i = order[k];
        if (i < 0 || i >= int(s.positions.size())) return;
    }
    for (int k = 0; k < 3; k++) {
        const int i = order[k];
        MeshVertex& v = face->vertices[k];
        v.x = s.positions[i].x;
        v.y = s.positions[i].y;
        v.z = s.positions[i].z;
        // A provisional texture pair found by the vertex's own index; a valid *MESH_TFACE line for
        // this face overwrites it.
        if (i < int(s.texture.size() / 2)) {
            v.u = s.texture[i * 2];
            v.v = s.texture[i * 2 + 1];
        }
    }
    // This reference is what puts the face into the part; a face touched just by texture or normal
    // lines is not added.
    s.partFaces[s.partIndex].push_back({int(s.faceArrays.size()) - 1, f});
}

void TFace(ImportState& s)
{
    MeshTriangle* face = s.Face(s.Int(1));
    if (!face) return;
    // Must follow the corner order of FaceLine, or the texture pairs would land on the wrong
    // corners.
    const int pairs[3] = {s.Int(2), s.Int(4), s.Int(3)}; // p, r, q
    for (int k = 0; k < 3; k++) {
        if (pairs[k] < 0 || pairs[k] >= int(s.texture.size() / 2)) return;
    }
    for (int k = 0; k < 3; k++) {
        face->vertices[k].u = s.texture[pairs[k] * 2];
        // Flips the vertical texture direction: 0.25 in the file becomes 0.75.
        face->vertices[k].v = 1.0f - s.texture[pairs[k] * 2 + 1];
    }
}

void FaceNormal(ImportState& s)
{
    // Recorded even when the face does not exist, so that the vertex normals that follow are
    // dropped and do not land on the previous face.
    s.currentFace = s.Int(1);
    s.normalCounter = 0;
    MeshTriangle* face = s.Face(s.currentFace);
    if (!face) return;
    const Vector n = UnitSwapped(s.Float(2), s.Float(3), s.Float(4));
    // Gives the whole face a flat normal, which the vertex normal lines after it replace corner by
    // corner.
    for (MeshVertex& v : face->vertices) SetNormal(v, n);
}

// Places normals by their order after the face normal line, not by the vertex index in token 1:
// first, second and third go to corners 0, 2 and 1, matching the reversed winding. Further ones
// are ignored.
void VertexNormal(ImportState& s)
{
    static constexpr int kReversed[3] = {0, 2, 1};
    MeshTriangle* face = s.Face(s.currentFace);
    const int counter = s.normalCounter++;
    if (!face || counter > 2) return;
    SetNormal(face->vertices[kReversed[counter]], UnitSwapped(s.Float(2), s.Float(3), s.Float(4)));
}

void Ignore(ImportState&) {}

struct Keyword {
    const char* name;
    void (*action)(ImportState&);
};

// In the order they are tested.
const Keyword kKeywords[] = {
    {"*MATERIAL_COUNT", MaterialCount},
    {"*MATERIAL", MaterialStart},
    {"*MATERIAL_AMBIENT", MaterialAmbient},
    {"*MATERIAL_DIFFUSE", MaterialDiffuse},
    {"*MAP_REFLECT", MapReflect},
    {"*MATERIAL_SPECULAR", MaterialSpecular},
    {"*MATERIAL_REF", MaterialRef},
    {"*MATERIAL_SHINESTRENGTH", ShineStrength},
    {"*MATERIAL_SHINE", Shine},
    {"*MATERIAL_TRANSPARENCY", Transparency},
    {"*BITMAP", Bitmap},
    {"*GEOMOBJECT", GeomObject},
    {"*NODE_NAME", Ignore},
    {"*TM_POS", TmPos},
    {"*MESH_NUMVERTEX", NumVertex},
    {"*MESH_NUMTVERTEX", NumTVertex},
    {kVertexKeyword, Vertex},
    {"*MESH_NUMFACES", NumFaces},
    {kTextureVertexKeyword, TVert},
    {kFaceKeyword, FaceLine},
    {"*MESH_TFACE", TFace},
    {"*MESH_FACENORMAL", FaceNormal},
    {"*MESH_VERTEXNORMAL", VertexNormal},
};

void Split(const char* line, std::vector<std::string>& tokens)
{
    tokens.clear();
    std::string token;
    for (const char* p = line;; p++) {
        // The cast keeps bytes above 127 as text; where char is signed they would be negative and
        // split the token. The terminator counts as a separator so that the last token is stored
        // before returning.
        if (*p == ' ' || *p == '\0' || (unsigned char)*p < 32) {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
            if (*p == '\0') return;
        } else {
            token += *p;
        }
    }
}

} // namespace

// The mesh must arrive without parts, because partFaces gains a list just for the parts created
// here.
bool ImportAse(const char* name, Mesh* mesh, bool optimise)
{
    AseLineReader reader;
    if (!mesh || !reader.Open(std::string(name) + ".ase")) return false;

    ImportState s;
    s.mesh = mesh;
    s.reader = &reader;
    while (const char* line = reader.ReadLine(true)) {
        Split(line, s.tokens);
        if (s.tokens.empty()) continue;
        for (const Keyword& keyword : kKeywords) {
            // The whole token is compared, so *MATERIAL does not catch *MATERIAL_AMBIENT.
            if (s.tokens[0] == keyword.name) {
                keyword.action(s);
                break;
            }
        }
    }

    // Each part receives copies of its faces as they stand after every texture and normal line.
    for (size_t p = 0; p < mesh->parts.size(); p++) {
        MeshPart& part = *mesh->parts[p];
        // The p + 1 passes over the orphan list, whose faces belong to no part of the mesh.
        for (const FaceRef& ref : s.partFaces[p + 1]) part.triangles.push_back(s.faceArrays[ref.array].faces[ref.face]);
        part.triangleCount = int(part.triangles.size());
    }
    // A part naming a material the file never defined draws with the first one.
    for (auto& part : mesh->parts) {
        if (part->materialIndex < 0 || part->materialIndex >= mesh->materialCount) {
            // With no materials in the file a default one is created, so that index 0 exists.
            if (mesh->materialCount == 0) mesh->SetMaterials(new Material[1], 1, true);
            part->materialIndex = 0;
        }
    }
    // Stripping reads the parts' triangles, so it has to follow the copy above.
    if (optimise) mesh->Optimize();
    return true;
}
