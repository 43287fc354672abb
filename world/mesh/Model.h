#pragma once

#include <memory>

#include "world/mesh/Mesh.h"

class Graphics;
class Matrix;
class MaterialList;
struct BoundingBox;

// A drawable instance of one Mesh: loads it (binary file or text import), builds the device
// meshes it draws from, culls by its bounding sphere and draws the whole mesh or one part.
class Model {
public:
    explicit Model(Graphics* graphics) : graphics(graphics) {}
    virtual ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    virtual void BuildBuffers();
    virtual void BuildCachedBuffers();
    virtual bool Load(const char* name, bool optimise);
    virtual void DrawPart(MeshPart* part);
    virtual void DrawPartAt(const Matrix* matrix, MeshPart* part);
    virtual void DrawMesh(MaterialList* overrides);
    virtual void DrawMeshAt(const Matrix* matrix, MaterialList* overrides);
    virtual bool ExtractFaces(Model* source, const BoundingBox& box, bool keep);
    virtual bool IsVisible();
    virtual void CollectMaterials(MaterialList* list);
    virtual bool Update() { return false; }

    // Replaces the mesh (owned when owns is set).
    void SetMesh(Mesh* newMesh, bool owns);

    Graphics* graphics;
    Mesh* mesh = nullptr;
    bool importedFromAse = false;
    bool ownsMesh = false;
    bool hasRenderMeshes = false;

protected:
    // Draws a part without packed buffers: each strip from its own vertices, or each triangle
    // of an unstripped part as a strip of one triangle, with the part's own material.
    void DrawPartUnpacked(MeshPart* part);
};
