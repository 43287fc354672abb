#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "world/level/MeshWorldData.h"
#include "world/mesh/Model.h"

class Matrix;
class Texture;
class VertexCache;
namespace platform {
class ByteReader;
}

// A piece of level geometry: a tree of mesh groups with the level's markers, paths, lights,
// fog and ambient colours. Every level object derives from it and shares the geometry of a
// loaded world through CloneShared.
class MeshWorld : public Model {
public:
    static constexpr int kMaxNameBytes = 256;
    static constexpr int kMaxPathChars = 255;

    explicit MeshWorld(Graphics* graphics);
    MeshWorld(Graphics* graphics, const char* name);
    ~MeshWorld() override;

    void BuildBuffers() override;
    bool IsVisible() override;
    void CollectMaterials(MaterialList* list) override;

    // A world that can be neither read nor imported shows "COULD NOT LOAD" and ends the program.
    virtual bool LoadWorld(const char* name);
    // False when the node does not fit in what the file holds.
    virtual bool ReadMeshTree(platform::ByteReader& file, MeshWorld* treeRoot);
    // False when the file is missing or damaged (a count, length or vertex range beyond it).
    virtual bool ReadFile(const char* path);
    virtual void BuildCachedMesh(VertexCache* cache);
    virtual void Subdivide(int nx, int ny, int nz, bool optimise);
    virtual void SubdivideByCellSize(int size, bool optimise);
    virtual void Draw(bool rootPass, int mode);
    virtual void DrawOverlays();
    virtual void DrawPartList(const std::vector<MeshPart*>& list);
    virtual void MultiplyTransform(const Matrix& matrix);
    virtual void ResetTransform();
    virtual bool ExtractFacesFrom(MeshWorld* source, const BoundingBox& box, bool keep);

    // Makes this world an instance of source: shared geometry and data, its own transform.
    void CloneShared(MeshWorld* source);
    Vector FindMarker(const char* markerName, bool* found = nullptr) const;
    PathSpline* FindPath(const char* pathName) const;
    void CollectPartsByName(const char* partName, std::vector<MeshPart*>& list);
    void CollectVerticesInBox(const BoundingBox& box, std::vector<MeshVertex*>& list);
    void MarkWorldFormat();
    void ApplyLights();
    void DrawShadow(const Vector& centre, int radius, Texture* texture, float strength, bool rootCall);

    // The vertices of strip k's triangle t in drawing winding, from the world vertex array in
    // world-vertex mode or the Mesh's packed array otherwise. False when out of range.
    bool StripTriangle(const MeshStrip& strip, int t, const MeshVertex* out[3]);

    std::vector<std::unique_ptr<MeshWorld>> children;
    bool hasChildren = false;
    bool ownsTransform = false;
    Matrix* transform = nullptr; // null: the identity
    MeshWorld* root = this;
    MeshWorldData* data = nullptr;
    bool shared = false;
    std::vector<MeshPart*> deferredTranslucent; // "T:" parts of this root's pass
    std::vector<MeshPart*> deferredOverlay;     // "O:" parts, drawn by DrawOverlays
    // Run once by the next root pass, as soon as it has drawn the solid parts it draws before
    // its first blended one (at its start when it keeps its parts' order): a backdrop drawn then
    // at the far plane shows only where those parts leave it showing, as if it were drawn first.
    std::function<void()> drawBehindSolidParts;

protected:
    void CloneChild(MeshWorld* sourceChild, MeshWorld* newRoot);
    void DrawPartNow(MeshPart* part, bool checkAlpha);
    void DrawDeferred(const std::vector<MeshPart*>& list);
    void DrawBehind();
    void BuildPartBuffers();
    void SetOwnTransform();
    void AddCell(const BoundingBox& cell, bool optimise);

    int treeDepth_ = 0;
    int attributeCounter_ = 0; // at the root: the next subset number while building
    // Children set aside by a subdivision: no longer drawn or searched, deleted with the world.
    std::vector<std::unique_ptr<MeshWorld>> releasedChildren_;
};
