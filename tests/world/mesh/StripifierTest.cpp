/*
 * Feeds small triangle lists to the Stripifier and checks the strips or the failure code that come
 * back. The helper Strip runs the required order: add the vertices, add the faces that refer to
 * them, build, then move the strips out. Vertices are reduced to integer ids, so results compare
 * as plain lists. Since strips may reorder triangles and start them at another corner, the grid
 * test compares sorted triangles in a common rotation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/support/TestPlatform.h"
#include "world/mesh/Stripifier.h"

namespace {

// Vertices are told apart by x alone: vertex i sits at (i, 0, 0).
MeshVertex V(int id)
{
    MeshVertex v;
    v.x = float(id);
    v.ny = 1.0f;
    return v;
}

MeshTriangle T(int a, int b, int c)
{
    return MeshTriangle{{V(a), V(b), V(c)}};
}

using Tri = std::array<int, 3>;

// The same triangle whatever vertex it starts at, keeping its winding.
Tri Canonical(Tri t)
{
    while (t[0] != std::min({t[0], t[1], t[2]})) t = {t[1], t[2], t[0]};
    // Rotating keeps the winding while swapping two vertices would reverse it: (2, 1, 3) becomes
    // (1, 3, 2), but its mirror (1, 2, 3) stays different.
    return t;
}

// Unrolls strips into sorted triangles. Winding alternates along a strip, so odd triangles have
// their last two vertices swapped back. Strip 3, 2, 1, 0 gives (3, 2, 1), then (2, 0, 1) from 2,
// 1, 0; in canonical form these are (1, 3, 2) and (0, 1, 2).
std::vector<Tri> StripTriangles(const std::vector<std::unique_ptr<MeshStrip>>& strips)
{
    std::vector<Tri> out;
    for (auto& strip : strips) {
        EXPECT_EQ(int(strip->vertices.size()), strip->triangleCount + 2);
        for (int k = 0; k < strip->triangleCount; k++) {
            const auto& s = strip->vertices;
            int a = int(s[k].x), b = int(s[k + 1].x), c = int(s[k + 2].x);
            out.push_back(Canonical(k % 2 ? Tri{a, c, b} : Tri{a, b, c}));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct Built {
    int result;
    std::vector<std::unique_ptr<MeshStrip>> strips;
};

// Runs a whole build with stripping on. The strips are moved into Built because the Stripifier
// ends with this function. A negative result means failure, and the strips are then of no
// interest.
Built Strip(const std::vector<MeshTriangle>& triangles)
{
    Stripifier s(int(triangles.size()));
    for (auto& t : triangles)
        for (auto& v : t.vertices) s.AddVertex(v);
    for (auto& t : triangles) s.AddFace(t);
    Built built;
    built.result = s.BuildStrips(true);
    s.MoveStripsTo(built.strips);
    return built;
}

std::vector<int> Ids(const MeshStrip& strip)
{
    std::vector<int> ids;
    for (auto& v : strip.vertices) ids.push_back(int(v.x));
    return ids;
}

} // namespace

TEST(Stripifier, SmallCasesGiveTheExpectedStrips)
{
    struct Case {
        const char* what;
        std::vector<MeshTriangle> triangles;
        std::vector<std::vector<int>> strips;
    };
    // Vertex order is compared exactly, so a change in where strips start fails here even if the
    // triangles are right. In the third case both triangles run their common edge from 2 to 0, so
    // a single strip would have to turn one of them over; two strips are expected.
    const Case cases[] = {
        {"single triangle keeps its order", {T(0, 1, 2)}, {{0, 1, 2}}},
        {"neighbour on edge (b, c) joins one strip", {T(0, 1, 2), T(2, 1, 3)}, {{3, 2, 1, 0}}},
        {"neighbour on edge (a, c) is released again", {T(0, 1, 2), T(0, 3, 2)}, {{2, 0, 1}, {0, 3, 2}}},
        {"sharing one vertex only", {T(0, 1, 2), T(2, 3, 4)}, {{0, 1, 2}, {2, 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built built = Strip(c.triangles);
        ASSERT_EQ(built.result, int(c.strips.size()));
        for (size_t i = 0; i < c.strips.size(); i++) EXPECT_EQ(Ids(*built.strips[i]), c.strips[i]);
    }
}

TEST(Stripifier, GridKeepsEveryTriangleAndItsWinding)
{
    // A 6 x 5 grid of quads, two triangles each, wound alike.
    const int w = 6, h = 5;
    std::vector<MeshTriangle> triangles;
    std::vector<Tri> expected;
    // Rows hold w + 1 = 7 vertices. The first quad gives (0, 7, 1) and (1, 7, 8), which run their
    // common edge 7-1 in opposite directions, as neighbours with equal winding must.
    auto id = [&](int x, int z) { return z * (w + 1) + x; };
    for (int z = 0; z < h; z++)
        for (int x = 0; x < w; x++) {
            Tri a{id(x, z), id(x, z + 1), id(x + 1, z)};
            Tri b{id(x + 1, z), id(x, z + 1), id(x + 1, z + 1)};
            for (Tri t : {a, b}) {
                triangles.push_back(T(t[0], t[1], t[2]));
                expected.push_back(Canonical(t));
            }
        }
    std::sort(expected.begin(), expected.end());
    Built built = Strip(triangles);
    ASSERT_GT(built.result, 0);
    EXPECT_LT(built.result, int(triangles.size()) / 2); // real strips, not one per triangle
    // Both lists are sorted and keep duplicates, so a lost, repeated or flipped triangle shows up
    // as a difference.
    EXPECT_EQ(StripTriangles(built.strips), expected);
}

TEST(Stripifier, DuplicatedVertexRecordsAreWelded)
{
    // Separate but identical records still make the two triangles neighbours.
    std::vector<MeshTriangle> triangles = {T(0, 1, 2), T(2, 1, 3)};
    Stripifier s(2);
    for (auto& t : triangles)
        for (auto& v : t.vertices) s.AddVertex(v);
    // Six records were added but only four differ. Vertex 1 keeps the index of its first
    // appearance, and a vertex that was never added gives -1.
    EXPECT_EQ(s.FindVertex(V(1)), 1);
    EXPECT_EQ(s.FindVertex(V(9)), -1);
    for (auto& t : triangles) s.AddFace(t);
    EXPECT_EQ(s.BuildStrips(true), 1);
}

TEST(Stripifier, EdgeSharedByManyTrianglesFailsInsteadOfOverflowing)
{
    // Five triangles on the edge (0, 1): a face would need more than three neighbours.
    std::vector<MeshTriangle> triangles;
    // Each of the five triangles has the other four as neighbours across that edge.
    for (int i = 0; i < 5; i++) triangles.push_back(T(0, 1, 2 + i));
    EXPECT_EQ(Strip(triangles).result, -1);

    // A fan of 200 triangles around vertex 0 gives it more edges than its table holds.
    std::vector<MeshTriangle> fan;
    // Rim vertices run from 1 to 201, so vertex 0 has 201 edges. No triangle has more than two
    // neighbours here, so the neighbour limit is not what fails.
    for (int i = 0; i < 200; i++) fan.push_back(T(0, 1 + i, 2 + i));
    EXPECT_EQ(Strip(fan).result, -1);
}

TEST(Stripifier, WithoutStripifyEveryFaceIsAStrip)
{
    std::vector<MeshTriangle> triangles = {T(0, 1, 2), T(2, 1, 3)};
    Stripifier s(2);
    for (auto& t : triangles)
        for (auto& v : t.vertices) s.AddVertex(v);
    for (auto& t : triangles) s.AddFace(t);
    ASSERT_EQ(s.BuildStrips(false), 2);
    // The face keeps its given order (2, 1, 3), with no rotation.
    EXPECT_EQ(Ids(*s.Strips()[1]), (std::vector<int>{2, 1, 3}));
}

TEST(Stripifier, AFaceRepeatedOnItselfHasNoWinding)
{
    tw_test::TestPlatform testPlatform;
    // The platform must be installed before stripping, so that the message box is recorded by the
    // headless system.
    testPlatform.Install();
    platform::HeadlessSystem* headless = testPlatform.headless;
    EXPECT_EQ(Strip({T(0, 1, 2), T(0, 1, 2)}).result, -1);
    ASSERT_EQ(headless->MessageBoxes().size(), 1u);
    EXPECT_EQ(headless->MessageBoxes()[0].first, "Severe Error");
    EXPECT_EQ(headless->MessageBoxes()[0].second, "Could not determine WINDING");
}
