#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "world/mesh/MeshStrip.h"
#include "world/mesh/MeshTriangle.h"

// Turns the triangle list of one part into greedy triangle strips that keep every
// triangle's winding. Built for a fixed number of triangles.
class Stripifier {
public:
    static constexpr int kMaxNeighbours = 3;
    static constexpr int kMaxVertexEdges = 128;

    explicit Stripifier(int triangleCount);
    virtual ~Stripifier();

    void AddVertex(const MeshVertex& vertex);
    int FindVertex(const MeshVertex& vertex) const;
    void AddFace(const MeshTriangle& triangle);
    // Number of strips built, or -1 when the part cannot be stripped.
    int BuildStrips(bool stripify);
    void MoveStripsTo(std::vector<std::unique_ptr<MeshStrip>>& target);
    void Clear();

    const std::vector<std::unique_ptr<MeshStrip>>& Strips() const { return strips_; }

private:
    struct Edge {
        int otherVertex;
        int edge;
    };
    struct Vertex {
        MeshVertex data;
        int edgeCount = 0;
        Edge edges[kMaxVertexEdges];
    };
    struct Face {
        int vertices[3];
        int neighbourCount = 0;
        int neighbours[kMaxNeighbours];
        bool used = false;
    };
    struct EdgeFaces {
        int firstFace;
        int secondFace;
    };
    struct VertexHash {
        size_t operator()(const MeshVertex& v) const;
    };

    void LinkEdge(int face, int p, int q);
    void AddNeighbour(int face, int neighbour);
    bool MakeStrip(bool stripify);
    // Returns false on failure; parity and last face through the out-parameters.
    bool Walk(int face, int& parity, int& lastFace);
    bool FaceHas(int face, int vertex) const;
    void Emit();

    int capacity_;
    std::vector<Vertex> vertices_;
    std::vector<Face> faces_;
    std::vector<EdgeFaces> edges_;
    std::unordered_map<MeshVertex, int, VertexHash> vertexIndex_;
    bool overflow_ = false; // a table bound was reached: the part cannot be stripped
    std::vector<std::unique_ptr<MeshStrip>> strips_;
    std::vector<int> strip_; // vertex indices of the strip being built
};
