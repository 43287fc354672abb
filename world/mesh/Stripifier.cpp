/*
 * Turns a list of triangles into strips by walking greedily across shared edges. A face's vertices
 * must be added before the face, because it is stored as indices found by lookup; linking its
 * edges then records which faces are neighbours. BuildStrips starts again and again from an unused
 * face, walks forward, reverses the strip, walks on from the other end and copies the result out
 * as a MeshStrip. A full table or an unknown vertex sets a flag that is not cleared again, and
 * building then returns -1.
 */
#include "world/mesh/Stripifier.h"

#include "engine/diag/DebugLog.h"
#include "platform/system/System.h"

#include <cstring>
#include <functional>


namespace {

size_t HashFloat(float value)
{
    if (value == 0.0f) value = 0.0f; // -0 equals 0, so both must hash alike
    unsigned bits;
    std::memcpy(&bits, &value, sizeof bits);
    return std::hash<unsigned>()(bits);
}

// The winding of a first face could not be matched to its neighbour's edge.
void ReportWindingFailure(int s0, int s1, int s2, int a, int b, int c)
{
    DebugLog::Global().Log("WINDING FACTS");
    DebugLog::Global().Log("Strip[0] = %d %d %d ?? %d %d %d", s0, s1, s2, a, b, c);
    platform::CurrentSystem().ShowMessageBox("Severe Error", "Could not determine WINDING");
}

} // namespace

size_t Stripifier::VertexHash::operator()(const MeshVertex& v) const
{
    size_t h = 0;
    for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v})
        h = h * 1000003u ^ HashFloat(f);
    return h;
}

Stripifier::Stripifier(int triangleCount) : capacity_(triangleCount < 0 ? 0 : triangleCount)
{
    faces_.reserve(capacity_);
    // Three edges per triangle is the worst case, with none shared. vertices_ is left to grow,
    // because each Vertex carries kMaxVertexEdges slots, about 1 KB with 4-byte ints.
    edges_.reserve(size_t(capacity_) * 3);
}

Stripifier::~Stripifier() = default;

void Stripifier::AddVertex(const MeshVertex& vertex)
{
    if (FindVertex(vertex) >= 0) return;
    if (int(vertices_.size()) >= capacity_ * 3) {
        overflow_ = true;
        return;
    }
    vertexIndex_.emplace(vertex, int(vertices_.size()));
    vertices_.emplace_back();
    vertices_.back().data = vertex;
}

int Stripifier::FindVertex(const MeshVertex& vertex) const
{
    auto found = vertexIndex_.find(vertex);
    return found == vertexIndex_.end() ? -1 : found->second;
}

void Stripifier::AddFace(const MeshTriangle& triangle)
{
    if (int(faces_.size()) >= capacity_) {
        overflow_ = true;
        return;
    }
    Face face;
    for (int i = 0; i < 3; i++) {
        face.vertices[i] = FindVertex(triangle.vertices[i]);
        if (face.vertices[i] < 0) { // a vertex that was never added
            overflow_ = true;
            return;
        }
    }
    // The face is stored only once all three lookups have succeeded, and before linking, because
    // AddNeighbour indexes faces_ with this number.
    int index = int(faces_.size());
    faces_.push_back(face);
    LinkEdge(index, face.vertices[0], face.vertices[1]);
    LinkEdge(index, face.vertices[1], face.vertices[2]);
    LinkEdge(index, face.vertices[2], face.vertices[0]);
}

void Stripifier::AddNeighbour(int face, int neighbour)
{
    Face& f = faces_[face];
    if (f.neighbourCount >= kMaxNeighbours) {
        overflow_ = true; // an edge shared by three or more triangles
        return;
    }
    f.neighbours[f.neighbourCount++] = neighbour;
}

// An edge is listed at both endpoints, so its direction does not matter: face 0 linking 3 to 7
// leaves an entry at each, and face 1 linking 7 to 3 finds it, which makes the two faces
// neighbours.
void Stripifier::LinkEdge(int face, int p, int q)
{
    Vertex& vp = vertices_[p];
    for (int i = 0; i < vp.edgeCount; i++) {
        if (vp.edges[i].otherVertex == q) {
            EdgeFaces& edge = edges_[vp.edges[i].edge];
            edge.secondFace = face;
            AddNeighbour(face, edge.firstFace);
            AddNeighbour(edge.firstFace, face);
            return;
        }
    }
    Vertex& vq = vertices_[q];
    if (vp.edgeCount >= kMaxVertexEdges || vq.edgeCount >= kMaxVertexEdges) {
        overflow_ = true;
        return;
    }
    int edge = int(edges_.size());
    edges_.push_back({face, -1});
    vp.edges[vp.edgeCount++] = {q, edge};
    // An edge from a vertex to itself gets one entry, or that vertex would list it twice.
    if (p != q) vq.edges[vq.edgeCount++] = {p, edge};
}

bool Stripifier::FaceHas(int face, int vertex) const
{
    const Face& f = faces_[face];
    return f.vertices[0] == vertex || f.vertices[1] == vertex || f.vertices[2] == vertex;
}

int Stripifier::BuildStrips(bool stripify)
{
    if (overflow_) return -1;
    for (;;) {
        bool anyUnused = false;
        for (const Face& f : faces_) {
            if (!f.used) {
                anyUnused = true;
                break;
            }
        }
        if (!anyUnused) return int(strips_.size());
        // A failure part way leaves the strips already emitted in strips_. Otherwise each round
        // uses up at least its start face, so the loop ends.
        if (!MakeStrip(stripify)) return -1;
        Emit();
    }
}

void Stripifier::Emit()
{
    std::vector<MeshVertex> block;
    block.reserve(strip_.size());
    for (int index : strip_) block.push_back(vertices_[index].data);
    // The first triangle takes three vertices and each further one takes one more, so 5 vertices
    // make 3 triangles.
    strips_.push_back(std::make_unique<MeshStrip>(int(strip_.size()) - 2, std::move(block)));
}

bool Stripifier::MakeStrip(bool stripify)
{
    strip_.clear();
    if (!stripify) {
        for (Face& f : faces_) {
            if (f.used) continue;
            strip_.assign(f.vertices, f.vertices + 3);
            f.used = true;
            return true;
        }
        return false;
    }

    int start = -1;
    for (int i = 0; i < int(faces_.size()); i++) {
        if (faces_[i].used) continue;
        // neighbourCount is not lowered as neighbours get used, and on a tie the lowest index
        // wins.
        if (start < 0 || faces_[i].neighbourCount < faces_[start].neighbourCount) start = i;
    }
    if (start < 0) return false;
    faces_[start].used = true;

    int parity = 0;
    int lastFace = start;
    if (!Walk(start, parity, lastFace)) return false;

    std::vector<int> forward = strip_;
    strip_.assign(forward.rbegin(), forward.rend());
    // Parity 1 means the last three vertices, read in strip order, have the face's own winding, so
    // the reversed strip would start the wrong way round. For example, face a b c whose neighbour
    // lacks b starts as b a c with parity 0; adding v gives parity 1 and the reverse v c a b;
    // dropping v leaves c a b, a rotation of a b c.
    if (parity == 1) {
        if (lastFace == start) {
            strip_.assign(faces_[start].vertices, faces_[start].vertices + 3);
            return true;
        }
        strip_.erase(strip_.begin()); // the forward walk's last vertex
        // The dropped face is free again, for the walk below or for a later strip.
        faces_[lastFace].used = false;
    }
    return Walk(start, parity, lastFace);
}

bool Stripifier::Walk(int face, int& parity, int& lastFace)
{
    const size_t limit = size_t(capacity_) + 2;
    int next = -1;
    if (strip_.empty()) {
        const Face& f = faces_[face];
        const int a = f.vertices[0], b = f.vertices[1], c = f.vertices[2];
        for (int i = 0; i < f.neighbourCount; i++) {
            if (!faces_[f.neighbours[i]].used) {
                next = f.neighbours[i];
                break;
            }
        }
        if (next < 0) {
            strip_ = {a, b, c};
            parity = 1;
            lastFace = face;
            return true;
        }
        // The vertex the neighbour lacks goes first, so the shared edge ends the strip and the
        // neighbour can follow.
        int s0 = !FaceHas(next, a) ? a : !FaceHas(next, b) ? b : c;
        int s1 = FaceHas(next, a) ? a : FaceHas(next, b) ? b : -1;
        int s2 = FaceHas(next, c) ? c : FaceHas(next, b) ? b : -1;
        if (s1 < 0 || s2 < 0) return false;
        if ((s0 == a && s1 == b && s2 == c) || (s0 == c && s1 == a && s2 == b)) {
            parity = 1;
        } else if (s0 == b && s1 == a && s2 == c) {
            parity = 0;
        } else {
            ReportWindingFailure(s0, s1, s2, a, b, c);
            return false;
        }
        strip_ = {s0, s1, s2};
    }

    int current = face;
    for (;;) {
        if (next < 0) {
            // The next triangle must contain the strip's last two vertices; sharing another edge
            // of the current face is not enough.
            const int p = strip_[strip_.size() - 2], q = strip_.back();
            const Face& f = faces_[current];
            for (int i = 0; i < f.neighbourCount; i++) {
                int n = f.neighbours[i];
                if (!faces_[n].used && FaceHas(n, p) && FaceHas(n, q)) {
                    next = n;
                    break;
                }
            }
            if (next < 0) break;
        }
        Face& taken = faces_[next];
        bool added = false;
        for (int vertex : taken.vertices) {
            if (!FaceHas(current, vertex)) {
                strip_.push_back(vertex);
                added = true;
                break;
            }
        }
        if (!added) break; // a duplicate of the current face: it starts a strip of its own
        taken.used = true;
        parity ^= 1;
        current = next;
        next = -1;
        if (strip_.size() >= limit) break;
    }
    lastFace = current;
    return true;
}

void Stripifier::MoveStripsTo(std::vector<std::unique_ptr<MeshStrip>>& target)
{
    target = std::move(strips_);
    strips_.clear();
}

// Only the strips go: faces keep their used marks and overflow_ stays as it was.
void Stripifier::Clear()
{
    strips_.clear();
}
