/*
 * Builds, reads, clones and edits trees of collision triangles, and caches what sweeps need from
 * them. A node is either a group, whose children hold the geometry, or a leaf, whose mesh parts
 * hold triangles. Leaves filled from a file, a world or a text mesh get boxes around their parts
 * and triangle runs. Tree changes raise one counter shared by all trees, and a node's list of
 * solid leaves is rebuilt when that counter has moved. The inverse matrix and the placed box are
 * instead checked against the transform and box they were made from.
 */
#include "world/level/MeshCollision.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/files/ByteReader.h"
#include "platform/files/Files.h"
#include "world/mesh/AseImport.h"
#include "world/physics/Geometry.h"

namespace {

// Far beyond any real level; keeps a damaged file from nesting without end.
constexpr int kMaxTreeDepth = 64;
// As for mesh worlds: far beyond any level's collision file.
constexpr size_t kMaxCollisionFileBytes = size_t(1) << 30;
// A part record holds at least its name length and its triangle count.
constexpr size_t kMinPartBytes = 8;
// Three corners of three 4-byte floats, 36 bytes in all.
constexpr size_t kTriangleBytes = 9 * 4;

// Compares just the first two characters, ignoring case, so "e:" matches "E:" and a longer prefix
// would not be tested in full.
bool HasPrefix(const std::string& name, const char* prefix) { return strncasecmp(name.c_str(), prefix, 2) == 0; }

// An event part is also a trigger: "E:" sets both flags, "N:" sets trigger alone, and a part
// without a name gets neither.
void SetCollisionFlags(MeshPart& part, const std::string& name, bool hasName)
{
    part.hasName = hasName;
    part.name = name;
    part.event = hasName && HasPrefix(name, "E:");
    part.trigger = part.event || (hasName && HasPrefix(name, "N:"));
}

MeshVertex CollisionVertex(const Vector& p, const Vector& normal)
{
    MeshVertex v;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.nx = normal.x;
    v.ny = normal.y;
    v.nz = normal.z;
    return v;
}

// Only the debug view reads the stored normal.
MeshTriangle CollisionTriangle(const Vector& a, const Vector& b, const Vector& c)
{
    Vector normal = UnitVector(CrossProduct(a - c, a - b));
    normal.y = -normal.y;
    MeshTriangle triangle;
    triangle.vertices[0] = CollisionVertex(a, normal);
    triangle.vertices[1] = CollisionVertex(b, normal);
    triangle.vertices[2] = CollisionVertex(c, normal);
    return triangle;
}

// Every change to any collision tree; starts at 1, so that a list made at 0 is never current.
uint64_t treeChanges = 1;

} // namespace

MeshCollision::MeshCollision(Graphics* graphics) : MeshWorld(graphics) {}

// A null world gives an empty node without graphics. Inside a constructor the virtual call runs
// this class's BuildFrom, even when a derived object is being made.
MeshCollision::MeshCollision(MeshWorld* world) : MeshWorld(world ? world->graphics : nullptr)
{
    if (world)
        BuildFrom(world);
}

// Another node's leaf list may still point here; raising the count makes that list rebuild before
// it is handed out again.
MeshCollision::~MeshCollision() { NoteTreeChange(); }

void MeshCollision::NoteTreeChange() { ++treeChanges; }

const std::vector<MeshCollision*>& MeshCollision::SolidLeaves()
{
    // The count covers all trees, so a change in an unrelated tree also forces a rebuild: a list
    // made at count 5 is stale once any tree moves it to 6. Callers should not keep the returned
    // reference's contents across a change.
    if (solidLeavesAt != treeChanges) {
        solidLeaves.clear();
        CollectSolidLeaves(solidLeaves);
        solidLeavesAt = treeChanges;
    }
    return solidLeaves;
}

void MeshCollision::CollectSolidLeaves(std::vector<MeshCollision*>& list)
{
    // A group's own mesh is passed over, since its geometry belongs to its children. A leaf is
    // listed once, at its first part that has triangles.
    if (hasChildren) {
        for (size_t i = 0; i < children.size(); ++i)
            if (Child(i))
                Child(i)->CollectSolidLeaves(list);
        return;
    }
    if (!mesh)
        return;
    for (const auto& part : mesh->parts) {
        if (!part->triangles.empty()) {
            list.push_back(this);
            return;
        }
    }
}

// Needs a mesh. The comparison is bitwise, so 0.0 against -0.0 counts as a change and merely costs
// a recomputation. The known flags start false, so the zeroed initial matrix is never mistaken for
// a finished result.
void MeshCollision::Place(const Matrix& transform)
{
    const BoundingBox& box = mesh->box;
    if (std::memcmp(placedMatrix, transform.m, sizeof placedMatrix) == 0 && std::memcmp(&placedFrom, &box, sizeof box) == 0)
        return;
    std::memcpy(placedMatrix, transform.m, sizeof placedMatrix);
    placedFrom = box;
    inverseKnown = placedKnown = false;
}

// The pointer leads into this node's own cache, so a later call with another transform overwrites
// what it shows.
const float* MeshCollision::InverseOf(const Matrix& of)
{
    Place(of);
    if (!inverseKnown) {
        MatrixInverse(inverse, of.m);
        inverseKnown = true;
    }
    return inverse;
}

const BoundingBox& MeshCollision::PlacedBox(const Matrix& transform)
{
    // Far beyond the float rounding of a placed corner at the courses' sizes.
    constexpr float kMargin = 1.0f, kRelativeMargin = 1e-4f;
    Place(transform);
    if (placedKnown)
        return placed;
    const BoundingBox& box = mesh->box;
    placed = BoundingBox();
    float largest = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 1, 2 and 4 of the corner number pick the maximum of x, y and z: corner 5 is maxX,
        // minY, maxZ. All eight are needed because a rotation can make any of them the outermost.
        Vector p(corner & 1 ? box.maxX : box.minX, corner & 2 ? box.maxY : box.minY, corner & 4 ? box.maxZ : box.minZ);
        TransformPoint(p, transform.m);
        placed.Include(p.x, p.y, p.z);
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    // The margin grows with the coordinates, as float rounding does: with a largest coordinate of
    // 5000 it is 1 + 0.5 = 1.5.
    const float margin = kMargin + kRelativeMargin * largest;
    placed.minX -= margin;
    placed.minY -= margin;
    placed.minZ -= margin;
    placed.maxX += margin;
    placed.maxY += margin;
    placed.maxZ += margin;
    placedKnown = true;
    return placed;
}

bool MeshCollision::LoadWorld(const char* name)
{
    std::string path = std::string(name) + ".meshcollision";
    // The collision file takes precedence, and when it exists but cannot be read there is no fall
    // back to the text mesh.
    if (platform::FileExists(path))
        return ReadFile(path.c_str());
    NoteTreeChange();
    Mesh* imported = new Mesh(graphics);
    SetMesh(imported, true);
    if (!ImportAse(name, imported, false))
        return false;
    importedFromAse = true;
    ComputePartBounds();
    return true;
}

bool MeshCollision::ReadFile(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path, bytes, kMaxCollisionFileBytes))
        return false;
    platform::ByteReader reader(bytes);
    if (Read(reader))
        return true;
    // Half a tree would collide in surprising places: keep nothing.
    NoteTreeChange();
    children.clear();
    hasChildren = false;
    // A new list is made rather than the old one cleared, because clones may share the old one and
    // clearing would empty theirs too.
    partBounds = std::make_shared<std::vector<PartBounds>>();
    SetMesh(new Mesh(graphics), true);
    return false;
}

bool MeshCollision::Read(platform::ByteReader& file) { return ReadNode(file, 0); }

// A node is stored as six box floats and a group count. A positive count is followed by that many
// child nodes and no parts; otherwise a part count and the parts follow. A failure can leave the
// tree half filled, which ReadFile then discards.
bool MeshCollision::ReadNode(platform::ByteReader& file, int depth)
{
    if (depth > kMaxTreeDepth) {
        file.Fail();
        return false;
    }
    NoteTreeChange();
    children.clear();
    hasChildren = false;
    // Each node read, children included, becomes its own root without a transform. A matrix it
    // owned must be freed before the pointer is dropped, while a borrowed one is left alone.
    root = this;
    if (ownsTransform)
        delete transform;
    ownsTransform = false;
    transform = nullptr;
    Mesh* own = new Mesh(graphics);
    SetMesh(own, true);
    file.ReadFloat(own->box.minX);
    file.ReadFloat(own->box.minY);
    file.ReadFloat(own->box.minZ);
    file.ReadFloat(own->box.maxX);
    file.ReadFloat(own->box.maxY);
    file.ReadFloat(own->box.maxZ);

    int32_t groups = 0;
    if (!file.ReadI32(groups))
        return false;
    // The 28 is six box floats plus the count, 4 bytes each. With 100 bytes left at most 3
    // children are accepted, so a damaged count cannot start a huge loop.
    if (groups > 0) {
        // Each child holds at least its box and its group count.
        if (size_t(groups) > file.Remaining() / 28) {
            file.Fail();
            return false;
        }
        hasChildren = true;
        for (int32_t i = 0; i < groups; ++i) {
            auto child = std::make_unique<MeshCollision>(graphics);
            bool ok = child->ReadNode(file, depth + 1);
            children.push_back(std::move(child));
            if (!ok)
                return false;
        }
        return true;
    }

    int32_t partCount = 0;
    if (!file.ReadCount(partCount, kMinPartBytes))
        return false;
    for (int32_t i = 0; i < partCount; ++i) {
        auto part = std::make_unique<MeshPart>();
        int32_t nameLength = 0;
        if (!file.ReadI32(nameLength))
            return false;
        std::string name;
        // A length of zero or less means an unnamed part and no name bytes. The length is checked
        // before the buffer is allocated.
        if (nameLength > 0) {
            if (size_t(nameLength) > file.Remaining()) {
                file.Fail();
                return false;
            }
            std::vector<char> bytes(static_cast<size_t>(nameLength));
            file.ReadBytes(bytes.data(), bytes.size());
            // The name ends at its first zero byte, if there is one, so stored terminators or
            // padding do not become part of it.
            name.assign(bytes.data(), strnlen(bytes.data(), bytes.size()));
        }
        SetCollisionFlags(*part, name, nameLength > 0);

        int32_t triangleCount = 0;
        if (!file.ReadCount(triangleCount, kTriangleBytes))
            return false;
        part->triangles.reserve(size_t(triangleCount));
        for (int32_t t = 0; t < triangleCount; ++t) {
            float f[9];
            for (float& value : f)
                file.ReadFloat(value);
            part->triangles.push_back(
                CollisionTriangle(Vector(f[0], f[1], f[2]), Vector(f[3], f[4], f[5]), Vector(f[6], f[7], f[8])));
        }
        own->parts.push_back(std::move(part));
        // The triangle reads above are not checked one by one; a failure among them stops the load
        // here, after the part.
        if (file.Failed())
            return false;
    }
    ComputePartBounds();
    return file.Ok();
}

bool MeshCollision::BuildFrom(MeshWorld* world)
{
    NoteTreeChange();
    children.clear();
    hasChildren = false;
    Mesh* own = new Mesh(graphics);
    SetMesh(own, true);
    if (world->mesh)
        own->box = world->mesh->box;
    root = world;
    if (ownsTransform)
        delete transform;
    ownsTransform = false;
    // The matrix is borrowed, so moving the world moves its collision too, and the world must keep
    // it alive for as long as this node uses it.
    transform = world->transform;

    bool complete = true;
    if (world->hasChildren) {
        hasChildren = true;
        for (const auto& source : world->children) {
            auto child = std::make_unique<MeshCollision>(graphics);
            // The build call stands before the && so that the remaining children are still built
            // after one has reported a bad strip.
            complete = child->BuildFrom(source.get()) && complete;
            child->root = world;
            children.push_back(std::move(child));
        }
        return complete;
    }
    if (!world->mesh)
        return true;

    // Strips index the vertex array of the source's root when it has one, not the node's own.
    const MeshWorldData* data = world->root ? world->root->data : world->data;
    const std::vector<MeshVertex>* vertices = data ? &data->vertices : nullptr;
    for (const auto& source : world->mesh->parts) {
        // The marker counts anywhere in the name, in capitals only. Skipped parts leave no
        // placeholder, so part indices here can differ from the world's.
        if (source->hasName && source->name.find("(NOCOLLIDE)") != std::string::npos)
            continue;
        auto part = std::make_unique<MeshPart>();
        SetCollisionFlags(*part, source->name, source->hasName);
        for (const auto& strip : source->strips) {
            int first = strip->firstWorldVertex;
            int count = strip->triangleCount;
            size_t available = vertices ? vertices->size() : 0;
            if (count <= 0)
                continue;
            // A strip of n triangles uses n + 2 vertices. With 100 vertices and first at 96, 2
            // triangles fit (4 of 4 left) and 3 do not. Testing first against the size beforehand
            // keeps the unsigned subtraction from wrapping. Without vertex data the size is 0, so
            // every strip is refused and the null pointer is never used.
            if (first < 0 || size_t(first) > available || size_t(count) + 2 > available - size_t(first)) {
                complete = false;
                continue;
            }
            const MeshVertex* v = vertices->data() + first;
            for (int k = 0; k < count; ++k) {
                Vector a = v[k].Position();
                Vector b = v[k + 1].Position();
                Vector c = v[k + 2].Position();
                // Successive strip triangles alternate in winding, so odd ones swap two corners to
                // face the same way: vertices 0 1 2, then 1 3 2.
                part->triangles.push_back(k % 2 == 0 ? CollisionTriangle(a, b, c) : CollisionTriangle(a, c, b));
            }
        }
        own->parts.push_back(std::move(part));
    }
    ComputePartBounds();
    return complete;
}

// The instance borrows the source's data and meshes, so the source must outlive it. Moving a
// vertex in one moves it in both.
void MeshCollision::CloneShared(MeshCollision* source)
{
    NoteTreeChange();
    if (!shared)
        delete data;
    data = source->data;
    shared = true;
    graphics = source->graphics;
    SetMesh(source->mesh, false);
    hasChildren = source->hasChildren;
    partBounds = source->partBounds;
    if (ownsTransform)
        delete transform;
    // Only the top node owns this matrix. The cloned children point at it, so setting it moves the
    // whole instance.
    transform = new Matrix();
    ownsTransform = true;
    root = this;
    children.clear();
    for (const auto& child : source->children)
        CloneChildFrom(static_cast<MeshCollision*>(child.get()), this);
}

void MeshCollision::CloneChildFrom(MeshCollision* sourceChild, MeshCollision* newRoot)
{
    auto node = std::make_unique<MeshCollision>(graphics);
    // The constructor gave the node data of its own, which has to be freed before the pointer is
    // replaced by the shared one.
    delete node->data;
    node->data = sourceChild->data;
    node->shared = true;
    node->SetMesh(sourceChild->mesh, false);
    node->hasChildren = sourceChild->hasChildren;
    node->partBounds = sourceChild->partBounds;
    node->root = newRoot;
    node->transform = newRoot->transform;
    MeshCollision* raw = node.get();
    children.push_back(std::move(node));
    for (const auto& grandChild : sourceChild->children)
        raw->CloneChildFrom(static_cast<MeshCollision*>(grandChild.get()), newRoot);
}

void MeshCollision::AddChild(MeshCollision* child)
{
    if (!child)
        return;
    NoteTreeChange();
    // Walks ignore a group's own mesh, so a leaf that holds parts must hand them to a new child
    // before it becomes a group. The child takes over the mesh with its ownership, and keeps the
    // same root and transform.
    if (!hasChildren && mesh && !mesh->parts.empty()) {
        auto leaf = std::make_unique<MeshCollision>(graphics);
        leaf->SetMesh(mesh, ownsMesh);
        leaf->partBounds = partBounds;
        leaf->root = root;
        leaf->transform = transform;
        Mesh* empty = new Mesh(graphics);
        empty->box = mesh->box;
        // Ownership has passed to the new leaf; clearing the flag first keeps SetMesh from freeing
        // a mesh that is still in use.
        ownsMesh = false;
        SetMesh(empty, true);
        partBounds = std::make_shared<std::vector<PartBounds>>();
        children.push_back(std::move(leaf));
    }
    // The raw pointer goes into a unique_ptr, so the child must come from new and have no other
    // owner.
    children.emplace_back(child);
    hasChildren = true;
}

bool MeshCollision::RemoveChild(MeshCollision* child)
{
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() == child) {
            NoteTreeChange();
            // Released before the erase, which would otherwise delete the child. From here on the
            // caller owns it. The node stays a group even when its last child is gone.
            it->release();
            children.erase(it);
            return true;
        }
    }
    return false;
}

void MeshCollision::CollectVerticesInBox(const BoundingBox& box, std::vector<MeshVertex*>& list)
{
    for (size_t i = 0; i < children.size(); ++i)
        Child(i)->CollectVerticesInBox(box, list);
    if (!mesh)
        return;
    size_t before = list.size();
    for (const auto& part : mesh->parts)
        for (MeshTriangle& triangle : part->triangles)
            for (MeshVertex& v : triangle.vertices)
                if (box.Contains(v.x, v.y, v.z))
                    list.push_back(&v);
    // Clearing goes through the shared pointer on purpose: every node over this mesh loses its
    // boxes at once, since moved vertices may leave them. An empty list means unknown.
    if (list.size() != before)
        partBounds->clear();
}

void MeshCollision::ComputePartBounds()
{
    partBounds = std::make_shared<std::vector<PartBounds>>();
    if (!mesh)
        return;
    for (const auto& part : mesh->parts) {
        PartBounds bounds;
        for (size_t i = 0; i < part->triangles.size(); ++i) {
            // A new box starts at every 16th triangle, so 40 triangles give runs of 16, 16 and 8.
            // A part without triangles still gets an entry, which keeps the list in step with the
            // mesh's parts.
            if (i % kChunkTriangles == 0)
                bounds.chunks.emplace_back();
            for (const MeshVertex& v : part->triangles[i].vertices) {
                bounds.box.Include(v.x, v.y, v.z);
                bounds.chunks.back().Include(v.x, v.y, v.z);
            }
        }
        partBounds->push_back(std::move(bounds));
    }
}

void MeshCollision::Draw(bool, int)
{
    if (!graphics || !graphics->device)
        return;
    // The transform is set once here, and all nodes below are drawn under it without applying
    // their own.
    graphics->SetWorld(transform);
    DrawNode();
}

void MeshCollision::DrawNode()
{
    if (hasChildren) {
        for (size_t i = 0; i < children.size(); ++i)
            Child(i)->DrawNode();
        return;
    }
    if (!mesh)
        return;
    graphics->Set3DMode();
    graphics->ClearTexture();
    Material solid, trigger;
    solid.SetDiffuse(Color(1.0f, 0.0f, 0.0f, 1.0f));
    solid.SetAmbient(Color(1.0f, 0.0f, 0.0f, 1.0f));
    trigger.SetDiffuse(Color(0.0f, 1.0f, 0.0f, 1.0f));
    trigger.SetAmbient(Color(0.0f, 1.0f, 0.0f, 1.0f));
    for (const auto& part : mesh->parts) {
        // Parts marked "N:" are solid but carry the trigger flag, so they show green like the "E:"
        // parts.
        graphics->SetMaterial(part->trigger ? trigger : solid);
        for (const MeshTriangle& triangle : part->triangles)
            graphics->device->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 1, triangle.vertices,
                                              sizeof(MeshVertex));
    }
}
