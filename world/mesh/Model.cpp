/*
 * Loads a mesh, builds the device meshes it is drawn from, and draws all or part of it when its
 * sphere is in view. Load takes one of two routes: a binary file gets one render mesh with a
 * subset per part, a text import gets a render mesh for each part. DrawMesh accepts either and
 * falls back to drawing from CPU vertices when the mesh is not fully stripped; DrawPart uses the
 * packed vertex buffer instead. A mesh must be set before anything is built, and the model deletes
 * it only when ownsMesh is set.
 */
#include "world/mesh/Model.h"

#include "engine/core/Matrix.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "platform/files/Files.h"
#include "world/mesh/AseImport.h"
#include "world/mesh/MaterialList.h"
#include "world/mesh/RenderMesh.h"
#include "world/mesh/VertexCache.h"
#include "world/physics/Geometry.h"

namespace {

// The strip's own block while it has one, else its run of the packed array.
const MeshVertex* StripVertices(const Mesh& mesh, const MeshStrip& strip)
{
    if (!strip.vertices.empty()) return strip.vertices.data();
    // A strip at 10 with 4 triangles needs 6 vertices, so the packed array must hold at least 16;
    // otherwise callers get null and skip the strip.
    if (size_t(strip.firstPackedVertex) + size_t(strip.VertexCount()) > mesh.packedVertices.size()) return nullptr;
    return mesh.packedVertices.data() + strip.firstPackedVertex;
}

// Every strip triangle with the same winding: odd triangles swap their last two vertices.
void AddStrips(VertexCache& cache, const Mesh& mesh, const MeshPart& part)
{
    for (auto& strip : part.strips) {
        const MeshVertex* v = StripVertices(mesh, *strip);
        if (!v) continue;
        // Triangle 0 adds vertices 0, 1, 2 and triangle 1 adds 1, 3, 2.
        for (int k = 0; k < strip->triangleCount; k++) {
            cache.AddVertex(v[k]);
            cache.AddVertex(v[k + ((k & 1) ? 2 : 1)]);
            cache.AddVertex(v[k + ((k & 1) ? 1 : 2)]);
        }
    }
}

// Falls back to summing the strips while nothing is packed: strips of 4 and 6 triangles give 6 + 8
// = 14.
int PackedCount(const Mesh& mesh)
{
    size_t count = mesh.packedVertices.size();
    if (count == 0) {
        for (auto& part : mesh.parts)
            for (auto& strip : part->strips) count += size_t(strip->VertexCount());
    }
    return int(count);
}

} // namespace

Model::~Model()
{
    if (ownsMesh) delete mesh;
}

void Model::SetMesh(Mesh* newMesh, bool owns)
{
    // Passing the current mesh again changes only who owns it.
    if (ownsMesh && mesh != newMesh) delete mesh;
    mesh = newMesh;
    ownsMesh = owns;
}

bool Model::Load(const char* name, bool optimise)
{
    // The old mesh is let go before reading, so a failed load leaves a new mesh here, not the
    // previous one.
    SetMesh(new Mesh(graphics), true);
    const std::string path = std::string(name) + ".mesh";
    if (platform::FileExists(path)) {
        // A file that exists but cannot be read ends the load; the text import is not tried.
        if (!mesh->LoadMesh(path.c_str())) return false;
        BuildCachedBuffers();
        return true;
    }
    if (!ImportAse(name, mesh, optimise)) return false;
    BuildBuffers();
    importedFromAse = true;
    return true;
}

void Model::BuildCachedBuffers()
{
    if (!mesh) return;
    VertexCache cache;
    cache.Open(mesh->cacheName.c_str(), graphics, 4 * PackedCount(*mesh));
    int id = 0;
    for (auto& part : mesh->parts) {
        // Ids count every part, also those without strips; DrawMesh uses them to pick the subset.
        part->attributeId = id++;
        cache.currentAttribute = part->attributeId;
        cache.StartWindow(); // vertices are shared only within a part
        AddStrips(cache, *mesh, *part);
    }
    mesh->renderMesh = cache.BuildMesh();
    hasRenderMeshes = true;
}

void Model::BuildBuffers()
{
    if (!mesh) return;
    hasRenderMeshes = true;
    for (auto& part : mesh->parts) {
        VertexCache cache;
        // A fresh cache for each part gives each its own mesh, which DrawMesh draws as subset 0.
        cache.Open(nullptr, graphics, 4 * PackedCount(*mesh));
        AddStrips(cache, *mesh, *part);
        part->renderMesh = cache.BuildMesh();
    }
}

bool Model::IsVisible()
{
    if (!mesh) return false;
    // The sphere is worked out once, around the box: corners (0, 0, 0) and (2, 4, 4) give centre
    // (1, 2, 2) and radius 3. Code that changes the box later must clear sphereComputed.
    if (!mesh->sphereComputed) {
        const BoundingBox& b = mesh->box;
        mesh->sphereCentre = Vector((b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f, (b.minZ + b.maxZ) * 0.5f);
        mesh->sphereRadius = (mesh->sphereCentre - Vector(b.minX, b.minY, b.minZ)).Length();
        mesh->sphereComputed = true;
    }
    if (!graphics || !graphics->frustum) return true;
    const Vector& c = mesh->sphereCentre;
    return graphics->frustum->IsSphereVisible(c.x, c.y, c.z, mesh->sphereRadius);
}

void Model::DrawPartUnpacked(MeshPart* part)
{
    platform::RenderDevice& device = *graphics->device;
    // With an index out of range the device keeps the material and texture set before.
    if (part->materialIndex >= 0 && part->materialIndex < mesh->materialCount) {
        const Material& material = mesh->materials[part->materialIndex];
        device.SetMaterial(material.desc);
        if (material.texture)
            graphics->SetTexture(material.texture);
        else
            graphics->ClearTexture();
    }
    if (part->stripped) {
        for (auto& strip : part->strips) {
            const MeshVertex* v = StripVertices(*mesh, *strip);
            if (v && strip->triangleCount > 0)
                device.DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, uint32_t(strip->triangleCount), v,
                                       sizeof(MeshVertex));
        }
        return;
    }
    for (const MeshTriangle& t : part->triangles)
        device.DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 1, t.vertices, sizeof(MeshVertex));
}

void Model::DrawMesh(MaterialList* overrides)
{
    // Rewound even if nothing is drawn, so every call starts at the first override.
    if (overrides) overrides->cursor = 0;
    if (!mesh || !graphics || !graphics->device || !IsVisible()) return;
    graphics->Set3DMode();
    if (!mesh->allStripped) {
        for (auto& part : mesh->parts) DrawPartUnpacked(part.get());
        return;
    }
    for (auto& part : mesh->parts) {
        // Next is called once for each part, so overrides are matched by part order; a null one
        // falls back to the part's own material.
        Material* material = overrides ? overrides->Next() : nullptr;
        if (!material && part->materialIndex >= 0 && part->materialIndex < mesh->materialCount)
            material = &mesh->materials[part->materialIndex];
        if (material) graphics->SetMaterial(*material);
        if (part->renderMesh)
            part->renderMesh->DrawSubset(*graphics, 0);
        else if (mesh->renderMesh)
            mesh->renderMesh->DrawSubset(*graphics, part->attributeId);
    }
}

void Model::DrawPart(MeshPart* part)
{
    if (!part || !mesh || !graphics || !graphics->device || !IsVisible()) return;
    graphics->Set3DMode();
    if (!mesh->allStripped || !mesh->vertexBuffer) {
        DrawPartUnpacked(part);
        return;
    }
    platform::RenderDevice& device = *graphics->device;
    graphics->BindStreamSource(mesh->vertexBuffer.get(), sizeof(MeshVertex));
    if (part->materialIndex >= 0 && part->materialIndex < mesh->materialCount)
        graphics->SetMaterial(mesh->materials[part->materialIndex]);
    for (auto& strip : part->strips) {
        if (strip->triangleCount > 0)
            device.DrawPrimitive(platform::PrimitiveType::TriangleStrip, uint32_t(strip->firstPackedVertex),
                                 uint32_t(strip->triangleCount));
    }
}

void Model::DrawMeshAt(const Matrix* matrix, MaterialList* overrides)
{
    // Set before the visibility test and left set when the mesh is culled.
    if (graphics) graphics->SetWorld(matrix);
    DrawMesh(overrides);
}

void Model::DrawPartAt(const Matrix* matrix, MeshPart* part)
{
    if (graphics) graphics->SetWorld(matrix);
    DrawPart(part);
}

void Model::CollectMaterials(MaterialList* list)
{
    if (!list) return;
    list->Clear();
    if (!mesh) return;
    for (auto& part : mesh->parts) {
        if (part->materialIndex >= 0 && part->materialIndex < mesh->materialCount)
            list->Add(&mesh->materials[part->materialIndex]);
    }
}

bool Model::ExtractFaces(Model* source, const BoundingBox& box, bool keep)
{
    SetMesh(new Mesh(graphics), true);
    if (!source || !source->mesh) return false;
    Mesh& from = *source->mesh;
    bool any = false;
    for (auto& sourcePart : from.parts) {
        // Stripped parts are passed over, since only the triangles list is searched.
        if (sourcePart->stripped) continue;
        MeshPart* target = nullptr;
        auto& list = sourcePart->triangles;
        for (size_t i = 0; i < list.size();) {
            if (!TriangleIntersectsBox(list[i], box)) {
                i++;
                continue;
            }
            // Created at the first hit, so parts without a hit add nothing.
            if (!target) {
                mesh->parts.push_back(std::make_unique<MeshPart>());
                target = mesh->parts.back().get();
                target->materialIndex = sourcePart->materialIndex;
            }
            target->triangles.push_back(list[i]);
            for (const MeshVertex& v : list[i].vertices) mesh->box.Include(v.x, v.y, v.z);
            any = true;
            if (keep) {
                i++;
            } else {
                // Erasing moves the next triangle to index i, so i must not advance.
                list.erase(list.begin() + long(i));
            }
        }
        if (target) target->triangleCount = int(target->triangles.size());
    }
    if (!any) return false;
    // The materials are borrowed, so the array must outlive this mesh.
    mesh->SetMaterials(from.materials, from.materialCount, false);
    return true;
}
