#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "world/level/MeshWorld.h"
#include "world/mesh/BoundingBox.h"

namespace platform {
class ByteReader;
}

// The solid geometry balls collide with: triangle lists grouped like the mesh tree of a world,
// with "N:" (solid, reports touches) and "E:" (reports touches only) parts. The physics takes
// the triangles to world coordinates by the root's transform.
class MeshCollision : public MeshWorld {
public:
    explicit MeshCollision(Graphics* graphics);
    // Builds from a world node; the result shares the world's transform.
    explicit MeshCollision(MeshWorld* world);
    ~MeshCollision() override;

    // "<name>.meshcollision" when it exists, else the text mesh of that name.
    bool LoadWorld(const char* name) override;
    // False (and nothing to collide with) when the file is missing or damaged.
    bool ReadFile(const char* path) override;
    // Debug view: solid parts red, trigger parts green.
    void Draw(bool rootPass, int mode) override;
    // One node of a ".meshcollision" file; false when it does not fit in what the file holds.
    virtual bool Read(platform::ByteReader& file);
    // False when a strip of the world lies outside its vertex array; such strips are left out.
    virtual bool BuildFrom(MeshWorld* world);

    // Makes this an instance of source: shared triangles, its own identity transform.
    void CloneShared(MeshCollision* source);
    // Every vertex of every collision triangle inside the box (both bounds included), once per
    // triangle, children first. The caller may move the listed vertices, so the nodes that
    // list any stop culling by their cached boxes.
    void CollectVerticesInBox(const BoundingBox& box, std::vector<MeshVertex*>& list);

    MeshCollision* Child(size_t index) const { return static_cast<MeshCollision*>(children[index].get()); }
    // Makes another collision mesh a child of this one, owned by this mesh until it is taken
    // back with RemoveChild. A leaf's own triangles move into a first child, so they stay solid.
    void AddChild(MeshCollision* child);
    // Takes a child back without deleting it; false when it is not a child of this mesh.
    bool RemoveChild(MeshCollision* child);

    // Boxes in the mesh's own coordinates around each part's triangles and around each run of
    // kChunkTriangles of them in stored order, so a sweep can pass over whole runs it misses.
    // Shared by every node over the same Mesh; empty when unknown.
    static constexpr size_t kChunkTriangles = 16;
    struct PartBounds {
        BoundingBox box;
        std::vector<BoundingBox> chunks;
    };
    const std::vector<PartBounds>& Bounds() const { return *partBounds; }

    // The inverse of `transform`, and the world box around this mesh's box as `transform` places
    // it (grown past any rounding of the placing): each worked out again only when the values of
    // the transform (or of the box) change, since most meshes stand still, and every sweep of
    // every ball tests every mesh.
    const float* InverseOf(const Matrix& transform);
    const BoundingBox& PlacedBox(const Matrix& transform);

    // The leaves of this tree that hold triangles, in the order a walk from here meets them: a
    // sweep tests just these, from one short list, instead of chasing pointers through every
    // node. Worked out again after any change to any collision tree (each goes through the
    // members here; the trees are changed and walked on one thread).
    const std::vector<MeshCollision*>& SolidLeaves();

private:
    bool ReadNode(platform::ByteReader& file, int depth);
    void CloneChildFrom(MeshCollision* sourceChild, MeshCollision* newRoot);
    void ComputePartBounds();
    void DrawNode();
    void CollectSolidLeaves(std::vector<MeshCollision*>& list);
    // Called by every member that changes which nodes a tree holds or what their meshes hold.
    static void NoteTreeChange();

    std::shared_ptr<std::vector<PartBounds>> partBounds = std::make_shared<std::vector<PartBounds>>();
    // The transform's and the box's values the two below belong to, when they are known.
    void Place(const Matrix& transform);
    float placedMatrix[16] = {};
    BoundingBox placedFrom;
    bool inverseKnown = false, placedKnown = false;
    float inverse[16] = {};
    BoundingBox placed;
    std::vector<MeshCollision*> solidLeaves;
    uint64_t solidLeavesAt = 0;   // the tree change count they were listed at; 0: never
};
