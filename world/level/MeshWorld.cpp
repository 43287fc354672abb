/*
 * Loads a tree of mesh nodes, prepares its triangles for drawing, and answers lookups on it.
 * LoadWorld fills the root's data first and the tree second, because strips are checked against
 * the root's vertex array. Nodes reach shared vertices, markers, paths and the render mesh through
 * root. StripTriangle turns a strip into single triangles for the mesh builders, the box query and
 * the shadows. Draw sends solid parts out at once and queues transparent and overlay parts on the
 * root; DrawOverlays must come after it, since each root Draw empties both queues.
 */
#include "world/level/MeshWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <strings.h>

#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "engine/diag/DebugLog.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "platform/files/ByteReader.h"
#include "platform/files/Files.h"
#include "platform/system/System.h"
#include "world/mesh/AseImport.h"
#include "world/mesh/MaterialList.h"
#include "world/mesh/MeshMaterial.h"
#include "world/mesh/VertexCache.h"

namespace {

constexpr size_t kMaxWorldFileBytes = size_t(1) << 30;
constexpr size_t kMaxMarkerNameBytes = 4096;
// Bounds the recursion of ReadMeshTree, so a damaged file cannot nest nodes until the stack runs
// out.
constexpr int kMaxTreeDepth = 256;
constexpr int kCouldNotLoadExitCode = 1;
// Smallest records, so a count can be checked against what the file still holds.
constexpr size_t kMinMarkerBytes = 4 + 24 + 4;
constexpr size_t kMinPathBytes = 4 + 4;
constexpr size_t kPointBytes = 12;
// Only a directional light carries values, 40 bytes with its type word. Any other is the four-byte
// type alone, so the bound has to use 4.
constexpr size_t kMinLightBytes = 4;
// Six box floats and the child count. With 280 bytes left in the file, a node can claim at most 10
// children.
constexpr size_t kMinNodeBytes = 24 + 4;
constexpr size_t kMinWorldPartBytes = 4 + 64 + 4 + 4 + 4 + 4;
constexpr size_t kStripBytes = 8;
constexpr int kLightDirectional = 0;

// Checks the reader once, after the last float, and so relies on Ok staying false after an earlier
// failed read. The values in out count only when this returns true.
bool ReadFloats(platform::ByteReader& in, float* out, int count)
{
    for (int i = 0; i < count; i++) in.ReadFloat(out[i]);
    return in.Ok();
}

// Exits through the platform so that tests can intercept it.
[[noreturn]] void CouldNotLoad(const char* name)
{
    platform::CurrentSystem().ShowMessageBox("COULD NOT LOAD", name);
    platform::CurrentSystem().Exit(kCouldNotLoadExitCode);
    std::abort(); // Exit does not come back
}

} // namespace

MeshWorld::MeshWorld(Graphics* graphics) : Model(graphics), data(new MeshWorldData()) {}

MeshWorld::MeshWorld(Graphics* graphics, const char* name) : MeshWorld(graphics)
{
    LoadWorld(name);
}

// Data belongs to the node that is not marked shared, and the transform to the node with
// ownsTransform set. Clones and child nodes only borrow these, so whatever lends them has to live
// longer than the borrower.
MeshWorld::~MeshWorld()
{
    children.clear();
    if (!shared) delete data;
    data = nullptr;
    if (ownsTransform) delete transform;
    transform = nullptr;
}

// Replaces the transform with a new one and frees the old one only if this node owned it. Child
// nodes hold a plain pointer to their root's transform, so this has to run before children are
// read or cloned; otherwise they would keep the old pointer.
void MeshWorld::SetOwnTransform()
{
    if (ownsTransform) delete transform;
    transform = new Matrix();
    ownsTransform = true;
}

// Prefers the binary world file and imports an ASE model only when that file does not exist. A
// damaged binary file does not fall back to the import. Failure is never reported as false: it
// ends in CouldNotLoad, which does not return.
bool MeshWorld::LoadWorld(const char* name)
{
    const std::string path = std::string(name) + ".meshworld";
    if (platform::FileExists(path)) {
        // A world too large for memory is as unusable as a damaged one.
        try {
            if (!ReadFile(path.c_str())) CouldNotLoad(name);
            // Needs the complete tree, because part numbers run through all nodes, and stays
            // inside the try because it allocates as well.
            BuildCachedMesh(nullptr);
        } catch (const std::bad_alloc&) {
            DebugLog::Global().Log("Mesh world %s does not fit in memory", path.c_str());
            CouldNotLoad(name);
        }
        return true;
    }
    SetMesh(new Mesh(graphics), true);
    if (!ImportAse(name, mesh, false)) CouldNotLoad(name);
    importedFromAse = true;
    BuildBuffers();
    return true;
}

// Reads the sections in their fixed file order: markers, paths, lights, fog and ambient colour,
// vertices, node tree. Each loop stops at the first failed read, and the single Ok check before
// the tree turns any such failure into false. Entries read up to then stay in data.
bool MeshWorld::ReadFile(const char* path)
{
    // Set before the tree is read, because every node's mesh copies it, and BuildCachedMesh later
    // opens the vertex cache under it.
    data->cacheName = Mesh::CacheNameFor(path);
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path, bytes, kMaxWorldFileBytes)) return false;
    platform::ByteReader in(bytes);

    int32_t markerCount = 0;
    in.ReadCount(markerCount, kMinMarkerBytes);
    for (int32_t i = 0; in.Ok() && i < markerCount; i++) {
        auto marker = std::make_unique<MeshMarker>();
        in.ReadName(marker->name, kMaxMarkerNameBytes);
        ReadFloats(in, marker->position, 3);
        ReadFloats(in, marker->rotation, 3);
        in.ReadI32(marker->hasMaterial);
        // A failed read must not lead to a material, so Ok is tested before the flag is believed.
        // Any nonzero value means that a material block follows.
        if (in.Ok() && marker->hasMaterial) {
            marker->material = std::make_unique<Material>();
            MaterialAccess::ReadBlock(in, *marker->material, graphics, true);
        }
        data->markers.push_back(std::move(marker));
    }

    int32_t pathCount = 0;
    in.ReadCount(pathCount, kMinPathBytes);
    for (int32_t i = 0; in.Ok() && i < pathCount; i++) {
        auto spline = std::make_unique<PathSpline>();
        in.ReadName(spline->name, kMaxMarkerNameBytes);
        int32_t pointCount = 0;
        in.ReadCount(pointCount, kPointBytes);
        for (int32_t p = 0; in.Ok() && p < pointCount; p++) {
            // All three floats have to be read to keep the reader in step, although the y value is
            // then dropped.
            float point[3];
            ReadFloats(in, point, 3);
            spline->AddPoint(point[0], point[2]); // a path lies in the x-z plane
        }
        spline->Fit();
        data->paths.push_back(std::move(spline));
    }

    int32_t lightCount = 0;
    in.ReadCount(lightCount, kMinLightBytes);
    for (int32_t i = 0; in.Ok() && i < lightCount; i++) {
        int32_t type = 0;
        in.ReadI32(type);
        if (type != kLightDirectional) continue; // any other type is the type word alone
        float values[9];
        // Leaves before a light is created from partial values; the reader stays failed, so the
        // whole load returns false.
        if (!ReadFloats(in, values, 9)) break;
        auto light = std::make_unique<Light>(graphics);
        light->type = platform::LightType::Directional;
        light->SetPosition(values[0], values[1], values[2]);
        light->SetTarget(values[3], values[4], values[5]);
        light->diffuse = Color(values[6], values[7], values[8], 1.0f);
        // The nine floats hold position, target and diffuse colour only. Ambient and specular are
        // the same constants for every light read here.
        light->ambient = Color(0.0f, 0.0f, 0.0f, 1.0f);
        light->specular = Color(0.75f, 0.75f, 0.75f, 1.0f);
        data->lights.push_back(std::move(light));
    }

    in.ReadFloat(data->fogColor.r);
    in.ReadFloat(data->fogColor.g);
    in.ReadFloat(data->fogColor.b);
    in.ReadFloat(data->ambientColor.r);
    in.ReadFloat(data->ambientColor.g);
    in.ReadFloat(data->ambientColor.b);

    int32_t vertexCount = 0;
    if (in.ReadCount(vertexCount, sizeof(MeshVertex))) {
        // The count has passed ReadCount by now, so a damaged one cannot ask for an array larger
        // than the file could fill. The bytes go straight into the structs, which ties the file
        // format to the memory layout of MeshVertex.
        data->vertices.resize(size_t(vertexCount));
        in.ReadBytes(data->vertices.data(), data->vertices.size() * sizeof(MeshVertex));
    }

    // Both steps precede the tree, since each child copies the root pointer and the root's
    // transform pointer while it is being read.
    root = this;
    SetOwnTransform();
    bool ok = in.Ok() && ReadMeshTree(in, this);
    if (!ok) {
        DebugLog::Global().Log("Damaged mesh world %s", path);
        return false;
    }
    MarkWorldFormat();
    return true;
}

// Reads one node: its box, its child count, then either the children or the parts, never both. A
// count of zero or less makes the node a leaf. False means the reader has failed, and the nodes
// built so far are left in place for their owner to free.
bool MeshWorld::ReadMeshTree(platform::ByteReader& in, MeshWorld* treeRoot)
{
    root = treeRoot;
    // A child drops the transform it owns, if any, and borrows the root's, so moving the root
    // moves the whole tree.
    if (this != treeRoot) {
        if (ownsTransform) delete transform;
        ownsTransform = false;
        transform = treeRoot->transform;
    }
    SetMesh(new Mesh(graphics), true);
    mesh->allStripped = true;
    mesh->cacheName = treeRoot->data->cacheName;
    BoundingBox& box = mesh->box;
    in.ReadFloat(box.minX);
    in.ReadFloat(box.minY);
    in.ReadFloat(box.minZ);
    in.ReadFloat(box.maxX);
    in.ReadFloat(box.maxY);
    in.ReadFloat(box.maxZ);

    int32_t childCount = 0;
    in.ReadI32(childCount);
    if (!in.Ok()) return false;
    if (childCount > 0) {
        // The count is checked here rather than by ReadCount because zero and negative values are
        // handled as a leaf. A node at depth 256 may still be a leaf but may not have children.
        if (size_t(childCount) > in.Remaining() / kMinNodeBytes || treeDepth_ >= kMaxTreeDepth) {
            in.Fail();
            return false;
        }
        hasChildren = true;
        for (int32_t i = 0; i < childCount; i++) {
            children.push_back(std::make_unique<MeshWorld>(graphics));
            MeshWorld& child = *children.back();
            child.treeDepth_ = treeDepth_ + 1;
            if (!child.ReadMeshTree(in, treeRoot)) return false;
        }
        return true;
    }

    int32_t partCount = 0;
    if (!in.ReadCount(partCount, kMinWorldPartBytes)) return false;
    // One material per part, stored at the part's own index, which is why materialIndex is simply
    // i below. A leaf without parts gets no array.
    mesh->SetMaterials(partCount ? new Material[partCount] : nullptr, partCount, true);
    const size_t worldVertices = treeRoot->data->vertices.size();
    for (int32_t i = 0; i < partCount; i++) {
        mesh->parts.push_back(std::make_unique<MeshPart>());
        MeshPart& part = *mesh->parts.back();
        part.stripped = true;
        part.materialIndex = i;
        std::string name;
        if (!in.ReadName(name, kMaxNameBytes)) return false;
        part.SetNameFlags(name);
        if (!MaterialAccess::ReadBlock(in, mesh->materials[i], graphics, true)) return false;
        int32_t stripCount = 0;
        if (!in.ReadCount(stripCount, kStripBytes)) return false;
        for (int32_t s = 0; s < stripCount; s++) {
            int32_t triangles = 0, first = 0;
            in.ReadI32(triangles);
            in.ReadI32(first);
            // The strip's vertices f .. f + t + 1 must lie inside the world vertex array.
            if (!in.Ok() || triangles < 0 || first < 0 ||
                uint64_t(first) + uint64_t(triangles) + 2 > worldVertices) {
                // With 100 world vertices, first 90 and 8 triangles add up to 100 and pass, while
                // 9 triangles add up to 101 and end here. The sum is made in 64 bits, because two
                // counts of 2147483647 plus 2 would wrap to 0 in 32 bits.
                in.Fail();
                return false;
            }
            auto strip = std::make_unique<MeshStrip>();
            strip->triangleCount = triangles;
            strip->firstWorldVertex = first;
            part.strips.push_back(std::move(strip));
        }
    }
    return true;
}

// Each node read from file has its own data object, and StripTriangle and Draw look at the flag in
// the node's own data. Setting it on the root alone would leave the children in the other vertex
// mode.
void MeshWorld::MarkWorldFormat()
{
    data->worldVertexMode = true;
    for (auto& child : children) child->MarkWorldFormat();
}

// Makes this node a second instance of source: data and meshes are shared, while the transform and
// the node tree are its own. The source has to outlive the clone. Lookups through root work
// unchanged, because the new root points to the same data.
void MeshWorld::CloneShared(MeshWorld* source)
{
    children.clear();
    if (!shared) delete data;
    data = source->data;
    shared = true;
    SetMesh(source->mesh, false);
    // Has to be set before the children are cloned, since CloneChild creates each node with this
    // pointer.
    graphics = source->graphics;
    importedFromAse = source->importedFromAse;
    hasRenderMeshes = source->hasRenderMeshes;
    hasChildren = source->hasChildren;
    SetOwnTransform();
    root = this;
    for (auto& child : source->children) CloneChild(child.get(), this);
}

// Copies one node and, by recursion, everything below it. Every copy gets newRoot as root and
// borrows its transform, so newRoot must have its own transform before the first call.
void MeshWorld::CloneChild(MeshWorld* sourceChild, MeshWorld* newRoot)
{
    auto node = std::make_unique<MeshWorld>(graphics);
    // The constructor has just allocated data for this node. It is freed here because the pointer
    // is about to be replaced by the source's.
    delete node->data;
    node->data = sourceChild->data;
    node->shared = true;
    node->SetMesh(sourceChild->mesh, false);
    node->importedFromAse = sourceChild->importedFromAse;
    node->hasRenderMeshes = sourceChild->hasRenderMeshes;
    node->hasChildren = sourceChild->hasChildren;
    node->root = newRoot;
    node->transform = newRoot->transform;
    // Taken before the move, which leaves node empty; the recursion still needs the address.
    MeshWorld* raw = node.get();
    children.push_back(std::move(node));
    for (auto& grandChild : sourceChild->children) raw->CloneChild(grandChild.get(), newRoot);
}

// Ignores case and returns the first match when names repeat. A miss returns the origin, which
// could also be a real marker position, so a caller who must tell them apart has to pass found.
Vector MeshWorld::FindMarker(const char* markerName, bool* found) const
{
    for (auto& marker : root->data->markers) {
        if (strcasecmp(marker->name.c_str(), markerName) == 0) {
            if (found) *found = true;
            return Vector(marker->position[0], marker->position[1], marker->position[2]);
        }
    }
    if (found) *found = false;
    return Vector(0.0f, 0.0f, 0.0f);
}

// Ignores case, and the first match wins. The spline stays owned by the world's data, so the
// pointer is good only as long as that data.
PathSpline* MeshWorld::FindPath(const char* pathName) const
{
    for (auto& path : root->data->paths) {
        if (strcasecmp(path->name.c_str(), pathName) == 0) return path.get();
    }
    return nullptr;
}

// Appends to list without clearing it, children before the node's own parts. The comparison is
// exact in case, unlike the marker and path lookups.
void MeshWorld::CollectPartsByName(const char* partName, std::vector<MeshPart*>& list)
{
    for (auto& child : children) child->CollectPartsByName(partName, list);
    if (!mesh) return;
    for (auto& part : mesh->parts) {
        if (part->hasName && part->name == partName) list.push_back(part.get());
    }
}

// Finds triangle t of a strip in one of three stores: the root's world vertices, the strip's own
// vertices, or the mesh's packed vertices. Returns false when the triangle would reach past the
// end of that store. The pointers in out lead into the store and become invalid when it is
// resized.
bool MeshWorld::StripTriangle(const MeshStrip& strip, int t, const MeshVertex* out[3])
{
    const MeshVertex* base;
    size_t available;
    if (data->worldVertexMode) {
        const auto& vertices = root->data->vertices;
        // A negative index becomes a huge size_t, so this one comparison rejects it too.
        if (size_t(strip.firstWorldVertex) > vertices.size()) return false;
        base = vertices.data() + strip.firstWorldVertex;
        available = vertices.size() - size_t(strip.firstWorldVertex);
    } else if (!strip.vertices.empty()) {
        base = strip.vertices.data();
        available = strip.vertices.size();
    } else {
        if (!mesh || size_t(strip.firstPackedVertex) > mesh->packedVertices.size()) return false;
        base = mesh->packedVertices.data() + strip.firstPackedVertex;
        available = mesh->packedVertices.size() - size_t(strip.firstPackedVertex);
    }
    if (t < 0 || size_t(t) + 3 > available) return false;
    out[0] = base + t;
    // Every second triangle of a strip runs the other way round, so the last two corners are
    // swapped to keep all of them facing one way. Triangle 0 is vertices 0, 1, 2; triangle 1 is 1,
    // 3, 2.
    out[1] = base + t + ((t & 1) ? 2 : 1);
    out[2] = base + t + ((t & 1) ? 1 : 2);
    return true;
}

// Walks triangles, not vertices, so a vertex is listed once for each triangle that uses it. In a
// strip of three triangles the middle vertex comes up three times. A caller that moves the
// vertices must expect these repeats.
void MeshWorld::CollectVerticesInBox(const BoundingBox& box, std::vector<MeshVertex*>& list)
{
    for (auto& child : children) child->CollectVerticesInBox(box, list);
    if (!mesh) return;
    for (auto& part : mesh->parts) {
        if (part->event || part->noShadow) continue;
        for (auto& strip : part->strips) {
            for (int t = 0; t < strip->triangleCount; t++) {
                const MeshVertex* triangle[3];
                if (!StripTriangle(*strip, t, triangle)) break;
                for (const MeshVertex* v : triangle) {
                    // The list hands out writable pointers into the stored geometry, so a change
                    // made through them also shows in every node or clone using the same vertices.
                    if (box.Contains(v->x, v->y, v->z)) list.push_back(const_cast<MeshVertex*>(v));
                }
            }
        }
    }
}

// Acts on every node that borrows this transform, not only on the node it is called on.
void MeshWorld::MultiplyTransform(const Matrix& matrix)
{
    if (transform) transform->Multiply(matrix);
}

void MeshWorld::ResetTransform()
{
    if (transform) transform->Identity();
}

// Borrows the source's transform before the faces are taken over, so the new node moves with the
// source and must not outlive it.
bool MeshWorld::ExtractFacesFrom(MeshWorld* source, const BoundingBox& box, bool keep)
{
    if (ownsTransform) delete transform;
    ownsTransform = false;
    transform = source->transform;
    return Model::ExtractFaces(source, box, keep);
}

bool MeshWorld::IsVisible()
{
    return Model::IsVisible();
}

// Calls Add once per part, so parts with the same material index pass the same material
// repeatedly. A part whose index lies outside the array, such as -1, adds nothing.
void MeshWorld::CollectMaterials(MaterialList* list)
{
    for (auto& child : children) child->CollectMaterials(list);
    if (!mesh || !list) return;
    for (auto& part : mesh->parts) {
        if (part->materialIndex >= 0 && part->materialIndex < mesh->materialCount)
            list->Add(&mesh->materials[part->materialIndex]);
    }
}

// Cuts the node's own mesh into a grid of nx by ny by nz child cells. With x running from 0 to 100
// and nx of 4, a cell is 25 wide and the one at i = 2 covers 50 to 75. Any count of zero or less
// leaves the node untouched.
void MeshWorld::Subdivide(int nx, int ny, int nz, bool optimise)
{
    if (!mesh || nx <= 0 || ny <= 0 || nz <= 0) return;
    // The former children are kept alive instead of destroyed, so pointers to their parts and
    // vertices stay valid after the cut.
    releasedChildren_.insert(releasedChildren_.end(), std::make_move_iterator(children.begin()),
                             std::make_move_iterator(children.end()));
    children.clear();
    const BoundingBox whole = mesh->box;
    const float sx = (whole.maxX - whole.minX) / float(nx);
    const float sy = (whole.maxY - whole.minY) / float(ny);
    const float sz = (whole.maxZ - whole.minZ) / float(nz);
    for (int i = 0; i < nx; i++)
        for (int j = 0; j < ny; j++)
            for (int k = 0; k < nz; k++) {
                BoundingBox cell;
                cell.minX = whole.minX + sx * float(i);
                cell.maxX = cell.minX + sx;
                cell.minY = whole.minY + sy * float(j);
                cell.maxY = cell.minY + sy;
                cell.minZ = whole.minZ + sz * float(k);
                cell.maxZ = cell.minZ + sz;
                AddCell(cell, optimise);
            }
    // If no cell received faces, the node counts as a leaf again and Draw uses its own mesh.
    hasChildren = !children.empty();
}

// Cuts the mesh into cells of a fixed size instead of a fixed number. One range, from the smallest
// to the largest coordinate on any axis, serves all three axes, so a long flat mesh tries many
// cells that stay empty.
void MeshWorld::SubdivideByCellSize(int size, bool optimise)
{
    if (!mesh || size <= 0) return;
    releasedChildren_.insert(releasedChildren_.end(), std::make_move_iterator(children.begin()),
                             std::make_move_iterator(children.end()));
    children.clear();
    const BoundingBox& b = mesh->box;
    const int low = int(std::min(b.minX, std::min(b.minY, b.minZ)));
    const int high = int(std::max(b.maxX, std::max(b.maxY, b.maxZ)));
    // Integer division rounds towards zero, and each cell lies below its loop value to make up for
    // that. With low at -150 and size 100, start is -100 and the first cell spans -200 to -101.
    const int start = (low / size) * size;
    const int end = (high / size + 2) * size;
    for (int cx = start; cx < end; cx += size)
        for (int cy = start; cy <= end; cy += size)
            for (int cz = start; cz <= end; cz += size) {
                BoundingBox cell;
                cell.minX = float(cx - size);
                cell.maxX = float(cx - 1);
                cell.minY = float(cy - size);
                cell.maxY = float(cy - 1);
                cell.minZ = float(cz - size);
                cell.maxZ = float(cz - 1);
                AddCell(cell, optimise);
            }
    hasChildren = !children.empty();
}

// Keeps the cell only if extraction reports success; otherwise the new node is destroyed on return
// and the child list stays as it was.
void MeshWorld::AddCell(const BoundingBox& cell, bool optimise)
{
    auto child = std::make_unique<MeshWorld>(graphics);
    if (!child->ExtractFacesFrom(this, cell, false)) return;
    if (optimise) child->mesh->Optimize();
    children.push_back(std::move(child));
}

// ---- drawing -------------------------------------------------------------------------------

namespace {

// A blob-shadow vertex: position, normal, colour, one texture pair.
struct ShadowVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
};
// DrawPrimitiveUP gets the raw array with this size as its stride. Nine four-byte fields make 36
// bytes, which leaves no room for padding.
static_assert(sizeof(ShadowVertex) == 36, "the unlit vertex layout");

// Room for 2048 triangles; DrawShadow drops whatever comes after that.
constexpr size_t kShadowStoreCapacity = 3 * 2048;
constexpr float kShadowFullDepth = 65.0f;  // full strength this far below the ball
constexpr float kShadowFadeDepth = 75.0f;  // then fading out over this much more
// Full depth plus fade depth, 65 + 75. At this distance the strength has fallen to zero, so lower
// triangles need not be collected. Change the three together.
constexpr float kShadowReach = 140.0f;

// Shared by every world: one frame's shadow triangles go out in one draw.
std::vector<ShadowVertex>& ShadowStore()
{
    static std::vector<ShadowVertex> store;
    return store;
}

// Where a shadow can darken anything: its picture is clear at its rim and clamped beyond its
// edges, so only the triangles' points whose picture coordinates lie within 0 to 1 (a square
// two radii wide in x and z) can change a pixel. The box around those points; false when the
// triangles miss the square.
bool ShadowReachBox(const std::vector<ShadowVertex>& store, float radius, Vector& low, Vector& high)
{
    constexpr float kBig = 1e30f;
    const float side = 2.0f * radius;
    // Undoes the texture coordinate formula of DrawShadow. With the centre at 100 and radius 20, a
    // vertex at x = 110 has u = 0.75, and 110 - 0.75 * 40 gives 80, 110 + 0.25 * 40 gives 120. All
    // vertices agree except for rounding, so the widest result is kept.
    float squareLowX = kBig, squareHighX = -kBig, squareLowZ = kBig, squareHighZ = -kBig;
    low = Vector(kBig, kBig, kBig);
    high = Vector(-kBig, -kBig, -kBig);
    for (const ShadowVertex& p : store) {
        // The square as this vertex's picture coordinates place it.
        squareLowX = std::min(squareLowX, p.x - p.u * side);
        squareHighX = std::max(squareHighX, p.x + (1.0f - p.u) * side);
        squareLowZ = std::min(squareLowZ, p.z - p.v * side);
        squareHighZ = std::max(squareHighZ, p.z + (1.0f - p.v) * side);
        low = Vector(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vector(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    // Only x and z are cut to the square; the height range stays that of the triangles.
    low.x = std::max(low.x, squareLowX);
    high.x = std::min(high.x, squareHighX);
    low.z = std::max(low.z, squareLowZ);
    high.z = std::min(high.z, squareHighZ);
    return low.x <= high.x && low.z <= high.z;
}

} // namespace

// Puts the triangles of the whole tree into one render mesh, with one attribute number per part. A
// null cache marks the outermost call, which must be made on the root: it resets the counter,
// opens the cache and builds the mesh. Child calls only add to the cache they are given.
void MeshWorld::BuildCachedMesh(VertexCache* cache)
{
    // Set on every node, because DrawPartNow tests the node's own flag even though the finished
    // mesh hangs on the root.
    data->buffersBuilt = true;
    std::unique_ptr<VertexCache> own;
    if (!cache) {
        attributeCounter_ = 0;
        own = std::make_unique<VertexCache>();
        own->Open(data->cacheName.c_str(), graphics, int(4 * data->vertices.size()));
        cache = own.get();
    }
    for (auto& child : children) child->BuildCachedMesh(cache);
    if (mesh) {
        for (auto& part : mesh->parts) {
            // Numbers come from the root's counter, so they are unique across the tree.
            // DrawPartNow later uses the same number to pick this part out of the common mesh.
            part->attributeId = root->attributeCounter_++;
            part->triangleCount = 0;
            // Has to be set before the vertices are added, so that they go in under this part's
            // number.
            cache->currentAttribute = part->attributeId;
            cache->StartWindow();
            for (auto& strip : part->strips) {
                for (int t = 0; t < strip->triangleCount; t++) {
                    const MeshVertex* v[3];
                    if (!StripTriangle(*strip, t, v)) break;
                    for (const MeshVertex* vertex : v) cache->AddVertex(*vertex);
                    part->triangleCount++;
                }
            }
        }
    }
    if (own) {
        data->renderMesh = own->BuildMesh();
        own->Close();
    }
}

// The alternative to BuildCachedMesh: every part gets a render mesh of its own from a separate,
// unnamed cache. DrawPartNow then draws subset 0 of that mesh.
void MeshWorld::BuildBuffers()
{
    data->buffersBuilt = true;
    hasRenderMeshes = true;
    for (auto& child : children) child->BuildBuffers();
    if (!mesh) return;
    for (auto& part : mesh->parts) {
        VertexCache cache;
        cache.Open(nullptr, graphics, int(4 * root->data->vertices.size()));
        part->triangleCount = 0;
        for (auto& strip : part->strips) {
            for (int t = 0; t < strip->triangleCount; t++) {
                const MeshVertex* v[3];
                if (!StripTriangle(*strip, t, v)) break;
                for (const MeshVertex* vertex : v) cache.AddVertex(*vertex);
                part->triangleCount++;
            }
        }
        part->renderMesh = cache.BuildMesh();
    }
}

// Draws one part by the best means available: its subset of the root's mesh, its own render mesh,
// or strips straight from the world vertices. The caller sets the world transform and, for world
// parts, the material pointer beforehand.
void MeshWorld::DrawPartNow(MeshPart* part, bool checkAlpha)
{
    // Records that the part was submitted this frame, which DrawPartList relies on. It is set even
    // if the alpha test below then skips the drawing.
    part->frameStamp = graphics->frameCounter;
    if (part->material) graphics->SetMaterial(*part->material);
    const RenderMesh* whole = root->data->renderMesh.get();
    if (data->buffersBuilt && (whole || part->renderMesh)) {
        // Must follow SetMaterial, because it reads the material now current in graphics and not
        // the part's own.
        if (checkAlpha && graphics->currentMaterial.desc.diffuse.a == 0.0f) return;
        if (whole)
            whole->DrawSubset(*graphics, part->attributeId);
        else
            part->renderMesh->DrawSubset(*graphics, 0);
        return;
    }
    const auto& vertices = root->data->vertices;
    for (auto& strip : part->strips) {
        // A strip that is empty or reaches past the vertex array is passed over, and the remaining
        // strips are still drawn.
        if (strip->triangleCount <= 0 ||
            size_t(strip->firstWorldVertex) + size_t(strip->VertexCount()) > vertices.size())
            continue;
        graphics->device->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, uint32_t(strip->triangleCount),
                                          &vertices[size_t(strip->firstWorldVertex)], sizeof(MeshVertex));
    }
}

// Draws queued parts on top of surfaces already present: the depth bias lifts them off coplanar
// faces, and without depth writes they do not hide one another. It ends with depth writes on and
// StencilPass at Replace, whatever was set before, so callers must not count on other values
// surviving.
void MeshWorld::DrawDeferred(const std::vector<MeshPart*>& list)
{
    platform::RenderDevice& device = *graphics->device;
    graphics->BeginDepthBias();
    graphics->SetDepthWrite(false);
    device.SetRenderState(platform::RenderState::StencilPass, uint32_t(platform::StencilOp::Keep));
    for (MeshPart* part : list) DrawPartNow(part, false);
    device.SetRenderState(platform::RenderState::StencilPass, uint32_t(platform::StencilOp::Replace));
    graphics->SetDepthWrite(true);
    graphics->EndDepthBias();
}

namespace {

// Whether Graphics::SetMaterial switches blending on for the material.
bool Blends(const Graphics& graphics, const Material& given)
{
    // An override material replaces the given one completely, for the texture as well as for the
    // alpha.
    const Material* material = graphics.overrideMaterial ? graphics.overrideMaterial : &given;
    // Under a tint the stored translucent flag is not consulted; the product of both alphas
    // decides. An opaque material with diffuse alpha 1 and tint alpha 0.5 gives 0.5 and therefore
    // blends.
    const bool translucent = graphics.tint ? material->desc.diffuse.a * graphics.tintColor.a != 1.0f : material->translucent;
    return (material->texture && material->texture->alpha) || translucent;
}

// Whether the depth test alone decides what an unblended part leaves of what was drawn before
// it: not when depth writes are off, or a stencil test depends on what was drawn.
bool DepthDecides(const Graphics& graphics)
{
    using platform::RenderState;
    const platform::RenderDevice& device = *graphics.device;
    // A stencil test that always passes rejects nothing and counts as no test.
    const bool stencilTest = device.GetRenderState(RenderState::StencilEnable) != 0 &&
                             device.GetRenderState(RenderState::StencilFunc) != uint32_t(platform::CompareFunc::Always);
    return graphics.depthTest && graphics.depthWrite && !stencilTest &&
           device.GetRenderState(RenderState::ZFunc) == uint32_t(platform::CompareFunc::LessEqual);
}

}  // namespace

// Draws the node and its children, with rootPass true only for the top node. Mode 2 draws
// everything without visibility tests; otherwise invisible children are skipped. The order is
// solid parts, the backdrop callback, then transparent parts, and the callback moves forward when
// something needs the backdrop earlier.
void MeshWorld::Draw(bool rootPass, int mode)
{
    if (!graphics || !graphics->device) return;
    graphics->SetWorld(transform);
    if (rootPass) {
        // Children push onto the root's queues, so these are emptied once here and not per node.
        // Pointers from the previous frame would otherwise be drawn again.
        deferredTranslucent.clear();
        deferredOverlay.clear();
        if (data->worldVertexMode) graphics->Set3DMode();
        // Drawing the backdrop last works only if the depth test keeps it off the solid parts.
        // When that is not certain, it goes first.
        if (!data->worldVertexMode || !DepthDecides(*graphics)) DrawBehind();
    }
    if (hasChildren) {
        for (auto& child : children) {
            if (mode == 2)
                child->Draw(false, 2);
            else if (child->IsVisible())
                child->Draw(false, 1);
        }
    } else if (!data->worldVertexMode) {
        root->DrawBehind();
        Model::DrawMesh(nullptr);
        return;
    } else if (mesh && (!rootPass || mode == 2 || IsVisible())) {
        // A world without child groups (a level object) is culled as a whole, as a child group is.
        for (auto& part : mesh->parts) {
            if (part->event) continue;
            // Set before the part is drawn or queued, as DrawPartNow takes the material from this
            // pointer. An index outside the array leaves the pointer unchanged.
            if (part->materialIndex >= 0 && part->materialIndex < mesh->materialCount)
                part->material = &mesh->materials[part->materialIndex];
            // Overlay is tested first, so a part with both flags waits for DrawOverlays.
            if (part->overlay)
                root->deferredOverlay.push_back(part.get());
            else if (part->transparent)
                root->deferredTranslucent.push_back(part.get());
            else {
                // A blended part shows what is behind it: the backdrop must be there first.
                if (root->drawBehindSolidParts && (!part->material || Blends(*graphics, *part->material)))
                    root->DrawBehind();
                DrawPartNow(part.get(), true);
            }
        }
    }
    // Does nothing if a blended part has already brought the backdrop forward. It has to precede
    // the transparent parts, which must blend with it.
    if (rootPass) DrawBehind();
    if (rootPass && !deferredTranslucent.empty()) DrawDeferred(deferredTranslucent);
    // Attached objects are drawn as roots with queues of their own, after this world is complete
    // except for its overlays.
    for (MeshWorld* object : data->attachedObjects) object->Draw(true, 1);
}

// Runs the backdrop callback at most once each time it is set. Called on the root, including from
// child nodes through root.
void MeshWorld::DrawBehind()
{
    if (!drawBehindSolidParts) return;
    const std::function<void()> draw = std::move(drawBehindSolidParts);
    // Cleared before the call, so a nested call finds nothing left to run. The explicit null is
    // needed because a moved-from std::function may still hold something.
    drawBehindSolidParts = nullptr;
    draw();
    // The callback may have set another transform or drawing mode, and the parts that follow need
    // this world's again.
    graphics->SetWorld(transform);
    graphics->Set3DMode();
}

// Draws what the last root Draw queued and leaves the queue filled, so a second call before the
// next Draw repeats the same parts.
void MeshWorld::DrawOverlays()
{
    if (!graphics || !graphics->device) return;
    graphics->SetWorld(transform);
    if (!deferredOverlay.empty()) DrawDeferred(deferredOverlay);
    for (MeshWorld* object : data->attachedObjects) object->DrawOverlays();
}

// Draws parts a second time, but only those whose stamp shows they were submitted this frame;
// parts of culled groups and null entries are skipped.
void MeshWorld::DrawPartList(const std::vector<MeshPart*>& list)
{
    if (!graphics || !graphics->device) return;
    graphics->SetWorld(transform);
    for (MeshPart* part : list) {
        if (part && part->frameStamp == graphics->frameCounter) DrawPartNow(part, false);
    }
}

// Hands all light slots to this world. Every slot is emptied first, so no light of another world
// stays on when this one has fewer. Lights beyond the number of slots are left out, in list order.
void MeshWorld::ApplyLights()
{
    if (!graphics) return;
    for (int i = 0; i < Graphics::kLightSlots; i++) {
        if (graphics->device) graphics->device->LightEnable(uint32_t(i), false);
        // A light that loses its slot must not go on claiming the number, which may soon belong to
        // another. Lights still held in a slot have to be alive at this point.
        if (graphics->lights[i]) graphics->lights[i]->slot = -1;
        graphics->lights[i] = nullptr;
    }
    int slot = 0;
    for (auto& light : data->lights) {
        if (slot >= Graphics::kLightSlots) break;
        light->enabled = 1;
        // The slot is assigned before Apply so that the light already knows its place when it is
        // applied.
        light->slot = slot;
        light->Apply();
        graphics->lights[slot++] = light.get();
    }
}

// Projects a round shadow straight down onto the triangles below centre. The root call clears the
// common store, child calls add their triangles to it, and the root call then draws everything at
// once. Centre is in world space, and each node converts it for itself.
void MeshWorld::DrawShadow(const Vector& centre, int radius, Texture* texture, float strength, bool rootCall)
{
    // Has to come before the store is cleared and filled for this world: attached objects are root
    // calls too, and would wipe out triangles already collected.
    for (MeshWorld* object : data->attachedObjects) object->DrawShadow(centre, radius, texture, strength, true);
    std::vector<ShadowVertex>& store = ShadowStore();
    if (rootCall) store.clear();
    if (!graphics) return;
    graphics->SetWorld(transform);
    if (!IsVisible()) return;

    Vector c = centre;
    if (transform) {
        // The stored vertices are untransformed, so the centre is brought into their space. If the
        // matrix has no inverse, the centre is used as it is. The radius is not scaled.
        float inverse[16];
        if (MatrixInverse(inverse, transform->m)) c = Vec3TransformCoord(centre, inverse);
    }
    const float r = float(radius);

    if (hasChildren) {
        for (auto& child : children) {
            const BoundingBox& b = child->mesh ? child->mesh->box : BoundingBox();
            if (!child->IsVisible()) continue;
            // The group's box is widened by the radius in x and z. In height, the centre must be
            // above the bottom and less than 140 above the top, so a box topping out at 10 is
            // considered up to 150. The child is given the original centre, since it does its own
            // conversion.
            if (c.x >= b.minX - r && c.x <= b.maxX + r && c.z >= b.minZ - r && c.z <= b.maxZ + r && c.y > b.minY &&
                c.y < b.maxY + kShadowReach)
                child->DrawShadow(centre, radius, texture, strength, false);
        }
    } else if (mesh) {
        const float tintAlpha = graphics->tint ? graphics->tintColor.a : 1.0f;
        auto addTriangle = [&](const MeshVertex* v[3]) {
            // A triangle is dropped only if none of its corner normals points upwards, so walls
            // and ceilings stay free of shadow.
            if (v[0]->ny <= 0.0f && v[1]->ny <= 0.0f && v[2]->ny <= 0.0f) return;
            if (v[0]->y > c.y && v[1]->y > c.y && v[2]->y > c.y) return;
            const float low = c.y - kShadowReach;
            if (v[0]->y < low && v[1]->y < low && v[2]->y < low) return;
            auto allBelow = [&](float MeshVertex::*axis, float limit) {
                return v[0]->*axis < limit && v[1]->*axis < limit && v[2]->*axis < limit;
            };
            auto allAbove = [&](float MeshVertex::*axis, float limit) {
                return v[0]->*axis > limit && v[1]->*axis > limit && v[2]->*axis > limit;
            };
            // Rejects a triangle lying wholly on one side of the shadow square. One that merely
            // passes a corner still gets through, which is harmless because the picture is clear
            // there.
            if (allBelow(&MeshVertex::x, c.x - r) || allAbove(&MeshVertex::x, c.x + r) ||
                allBelow(&MeshVertex::z, c.z - r) || allAbove(&MeshVertex::z, c.z + r))
                return;
            if (store.size() + 3 > kShadowStoreCapacity) return;
            for (int k = 0; k < 3; k++) {
                const MeshVertex& p = *v[k];
                // A vertex 95 below the centre gives (95 - 65) / 75 = 0.4, so 0.6 of the strength
                // remains. Up to 65 the strength is full, and from 140 on it is zero.
                float q = (std::fabs(c.y - p.y) - kShadowFullDepth) / kShadowFadeDepth;
                q = q < 0.0f ? 0.0f : q > 1.0f ? 1.0f : q;
                const float a = (1.0f - q) * strength;
                const uint32_t alpha = Color::PackChannel(a * tintAlpha);
                // The colour is white with the strength in the top byte. The coordinates run from
                // 0 at centre minus radius to 1 at centre plus radius, so the radius must not be
                // zero.
                store.push_back({p.x, p.y, p.z, p.nx, p.ny, p.nz, alpha << 24 | 0x00FFFFFFu,
                                 (p.x - (c.x - r)) / (2.0f * r), (p.z - (c.z - r)) / (2.0f * r)});
            }
        };
        for (auto& part : mesh->parts) {
            // The noShadow flag counts only in meshes marked allStripped, as those read from a
            // world file are; event parts never receive a shadow.
            if (part->event || (mesh->allStripped && part->noShadow)) continue;
            if (part->stripped) {
                for (auto& strip : part->strips) {
                    for (int t = 0; t < strip->triangleCount; t++) {
                        const MeshVertex* v[3];
                        if (!StripTriangle(*strip, t, v)) break;
                        addTriangle(v);
                    }
                }
            } else {
                for (const MeshTriangle& tri : part->triangles) {
                    const MeshVertex* v[3] = {&tri.vertices[0], &tri.vertices[1], &tri.vertices[2]};
                    addTriangle(v);
                }
            }
        }
    }

    // Child calls end here with their triangles left in the store for the root call.
    if (!rootCall || store.empty() || !graphics->device) return;
    platform::RenderDevice& device = *graphics->device;
    // Remembered because the clamping set next has to be undone at the end. Clamping stops the
    // picture from repeating on triangles that extend beyond the square.
    const int addressing = graphics->addressing;
    graphics->SetTextureClamp();
    graphics->Set3DUnlitMode();
    Material plain;
    plain.texture = texture;
    plain.translucent = true;
    plain.desc.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    plain.desc.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    graphics->SetMaterial(plain);
    using platform::RenderState;
    using platform::TextureStageState;
    // These states are changed only for this draw and written back afterwards, so later drawing
    // finds them as they were.
    const uint32_t colorVertex = device.GetRenderState(RenderState::ColorVertex);
    const uint32_t diffuseSource = device.GetRenderState(RenderState::DiffuseMaterialSource);
    const uint32_t ambientSource = device.GetRenderState(RenderState::AmbientMaterialSource);
    const uint32_t alphaArg1 = device.GetTextureStageState(0, TextureStageState::AlphaArg1);
    const uint32_t alphaArg2 = device.GetTextureStageState(0, TextureStageState::AlphaArg2);
    const uint32_t alphaOp = device.GetTextureStageState(0, TextureStageState::AlphaOp);
    // Takes diffuse and ambient from the vertices, where the fading is stored, instead of from the
    // material.
    device.SetRenderState(RenderState::ColorVertex, 1);
    device.SetRenderState(RenderState::DiffuseMaterialSource, uint32_t(platform::MaterialSource::Color1));
    device.SetRenderState(RenderState::AmbientMaterialSource, uint32_t(platform::MaterialSource::Color1));
    // Final alpha is one minus the texture's alpha, times the vertex alpha. A texel alpha of 0.25
    // under a vertex alpha of 0.6 gives 0.75 * 0.6 = 0.45.
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, platform::TextureArgTexture | platform::TextureArgComplement);
    device.SetTextureStageState(0, TextureStageState::AlphaArg2, platform::TextureArgDiffuse);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(platform::TextureOp::Modulate));
    const bool depthWrite = graphics->depthWrite;
    // The shadow lies on surfaces already drawn and must leave their depth values alone.
    graphics->SetDepthWrite(false);
    graphics->SetWorld(transform);
    // One large floor piece (an arena's) would otherwise be blended whole for every ball.
    Vector low, high;
    platform::PixelRect reach;
    const bool held = ShadowReachBox(store, r, low, high) ? graphics->ScreenRectOfBox(low, high, reach) : true;
    if (held) graphics->SetScissor(&reach);
    device.DrawPrimitiveUP(platform::PrimitiveType::TriangleList, uint32_t(store.size() / 3), store.data(),
                           sizeof(ShadowVertex));
    // Lifted straight away, or everything drawn later would be cut to the shadow's rectangle.
    if (held) graphics->SetScissor(nullptr);
    graphics->SetDepthWrite(depthWrite);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, alphaOp);
    device.SetTextureStageState(0, TextureStageState::AlphaArg2, alphaArg2);
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, alphaArg1);
    device.SetRenderState(RenderState::AmbientMaterialSource, ambientSource);
    device.SetRenderState(RenderState::DiffuseMaterialSource, diffuseSource);
    device.SetRenderState(RenderState::ColorVertex, colorVertex);
    // An unknown earlier mode cannot be put back, so clamping stays in force in that case.
    if (addressing != Graphics::AddressUnknown) graphics->SetAddressing(addressing);
    store.clear();
}
