#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/mesh/MeshVertex.h"

class Graphics;
class RenderMesh;

// Turns a stream of triangle vertices into shared vertices, indices and a per-triangle
// attribute, and builds a RenderMesh from them. A cache with a file name keeps its arrays in a
// ".cached" file between runs (while the graphics' vertex caching is on), in the player's cache
// folder once the game uses it (platform::CachePath); the file is used only when it matches the
// stream it stands for, otherwise it is rebuilt.
class VertexCache {
public:
    static constexpr int32_t kMagic = 0xBEEF;

    VertexCache();
    virtual ~VertexCache(); // Close

    // fileName may be null: no file. capacity is a size hint (vertex and index slots).
    void Open(const char* fileName, Graphics* graphics, int capacity);
    void AddVertex(const MeshVertex& vertex);
    // From the next vertex on, vertices are shared only with those added after this point
    // (the window start moves to the current vertex count).
    void StartWindow();
    // The caller owns the result. Null when no device mesh can be made.
    std::unique_ptr<RenderMesh> BuildMesh();
    // Writes the file when the arrays were built here (caching on), then frees everything.
    void Close();

    bool Loaded() const { return loaded; }

    // The version stamped into new files and required of old ones: the application's.
    static float Version();

    std::string fileName;
    bool hasFile = false;
    bool loaded = false;
    int capacity = 0;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<int32_t> attributes;
    int windowStart = 0;      // new vertices are compared only from this index on
    int currentAttribute = 0; // given to each triangle as it is completed
    Graphics* graphics = nullptr;

private:
    struct Added {
        MeshVertex vertex;
        bool newWindow;
        int attribute;
    };
    void Add(const MeshVertex& vertex);
    bool ReadFile();
    bool WriteFile() const;
    void Rebuild();

    struct Index;
    std::unique_ptr<Index> index_; // de-duplication map over the vertices from the window on
    std::vector<Added> added_; // the stream as given, while the arrays come from the file
    uint64_t streamHash_ = 0;
    uint64_t fileStreamHash_ = 0;
    uint32_t fileStreamCount_ = 0;
    bool closed_ = false;
    bool pendingWindow_ = false;
};
