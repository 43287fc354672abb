/*
 * Pins down the geometry helpers used by the physics code with small inputs whose answers can be
 * worked out by hand. The tests hold no shared state and concentrate on the edges of each helper's
 * contract: signs of distances, points exactly on a border, clamping, parallel rays and margins.
 * Callers depend on these conventions, so a changed expectation here means a changed contract.
 */
#include <gtest/gtest.h>

#include "world/physics/Geometry.h"

namespace {

// Fills in positions only; the other vertex fields keep their defaults.
MeshTriangle Triangle(Vector a, Vector b, Vector c)
{
    MeshTriangle t;
    Vector p[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        t.vertices[i].x = p[i].x;
        t.vertices[i].y = p[i].y;
        t.vertices[i].z = p[i].z;
    }
    return t;
}

TEST(Geometry, RayUnitSphereGivesTheNearerCrossingEvenBehindTheOrigin)
{
    float t = 0.0f;
    ASSERT_TRUE(RayUnitSphere(Vector(0, 0, 0), Vector(0, 0, -3), Vector(0, 0, 1), t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    ASSERT_TRUE(RayUnitSphere(Vector(0, 0, 0), Vector(0, 0, -3), Vector(0, 0, -1), t));
    // The backward ray's line meets the sphere at t = -2 and t = -4, and the smaller value is
    // returned. A true result therefore does not mean the hit lies ahead; callers must look at the
    // sign of t.
    EXPECT_FLOAT_EQ(t, -4.0f);
    EXPECT_FALSE(RayUnitSphere(Vector(0, 0, 0), Vector(1.5f, 0, -3), Vector(0, 0, 1), t));
}

TEST(Geometry, PointOnAnEdgeIsInsideIn3DButOutsideIn2D)
{
    Vector a(0, 0, 0), b(10, 0, 0), c(0, 10, 0);
    EXPECT_TRUE(PointInTriangle(a, b, c, Vector(5, 0, 0)));
    EXPECT_TRUE(PointInTriangle(a, b, c, Vector(2, 2, 7))); // a prism test: height does not matter
    EXPECT_FALSE(PointInTriangle(a, b, c, Vector(5, -0.01f, 0)));
    MeshTriangle t = Triangle(a, b, c);
    // The 2D test works on x and y and leaves out the border, so (5, 0) on edge a-b fails here
    // although the 3D test accepts it.
    EXPECT_FALSE(PointInTriangle2D(t, 5, 0));
    EXPECT_TRUE(PointInTriangle2D(t, 2, 2));
    EXPECT_TRUE(PointInTriangle2D(Triangle(a, c, b), 2, 2)); // either winding
}

TEST(Geometry, SegmentClampsToItsEndsButTheLineDoesNot)
{
    Vector a(0, 0, 0), b(10, 0, 0);
    struct Case {
        Vector p, segment, line;
    } cases[] = {
        {{-5, 3, 0}, {0, 0, 0}, {-5, 0, 0}},
        {{15, 3, 0}, {10, 0, 0}, {15, 0, 0}},
        {{4, -2, 1}, {4, 0, 0}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClosestPointOnSegment(c.p, a, b), c.segment);
        EXPECT_EQ(ClosestPointOnLine(c.p, a, b), c.line);
    }
}

TEST(Geometry, RayPlaneDistanceFailsOnlyWhenExactlyParallel)
{
    float t = 0.0f;
    Vector n(0, 1, 0), q(0, 0, 0), o(0, 5, 0);
    EXPECT_FALSE(RayPlaneDistance(Vector(1, 0, 0), n, q, o, t));
    // From height 5, falling a millionth per unit, the ray meets the plane at about t = 5000000.
    // Nearly parallel rays succeed with huge distances, which callers must expect.
    ASSERT_TRUE(RayPlaneDistance(UnitVector(Vector(1, -1e-6f, 0)), n, q, o, t));
    EXPECT_GT(t, 1e6f);
    ASSERT_TRUE(RayPlaneDistance(Vector(0, -1, 0), n, q, o, t));
    EXPECT_FLOAT_EQ(t, 5.0f);
}

TEST(Geometry, SmallHelpers)
{
    // An integer approximation that falls short in both cases: 135 where the true distance is
    // about 141, and 24600 >> 8 = 96 where it is 100.
    EXPECT_EQ(OctagonalDistance(0, 0, 100, 100), 135u);
    EXPECT_EQ(OctagonalDistance(100, 0, 0, 0), (100u * 246u) >> 8);
    // The part along the normal is kept and the part across it is reversed, the opposite of the
    // usual bounce, which would give (1, 1, 0).
    EXPECT_EQ(Reflect(Vector(0, 1, 0), Vector(1, -1, 0)), Vector(-1, -1, 0));
    EXPECT_EQ(ProjectOntoPlane(Vector(0, 1, 0), Vector(3, 7, 4), Vector(0, 2, 0)), Vector(3, 2, 4));
    EXPECT_FLOAT_EQ(PlaneDistance(Vector(0, 1, 0), Vector(3, 7, 4), Vector(0, 2, 0)), 5.0f);
    EXPECT_EQ(AbsComponents(Vector(-1, 2, -3)), Vector(1, 2, 3));

    Vector lo, hi;
    // The first argument is the half size, then come start and motion. In x the path covers 0 to
    // 5, widened by 1 and a margin of 0.01 to -1.01 and 6.01.
    SweptBounds(Vector(1, 2, 3), Vector(0, 0, 0), Vector(5, -5, 0), lo, hi);
    EXPECT_EQ(lo, Vector(-1.01f, -7.01f, -3.01f));
    EXPECT_EQ(hi, Vector(6.01f, 2.01f, 3.01f));

    // The point is a row vector and the translation sits in elements 12 to 14: x = 2 * -1 + 10 =
    // 8, y = 1 + 20 = 21, z = 3 + 30 = 33.
    float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    Vector p(1, 2, 3);
    TransformPoint(p, m);
    EXPECT_EQ(p, Vector(8, 21, 33));
}

TEST(Geometry, TriangleAgainstBoxGrownByOne)
{
    // The box spans 0 to 10, so the grown one spans -1 to 11 and x = -0.5 still counts. The last
    // triangle has no corner in the box, so testing corners alone would miss it.
    BoundingBox box;
    box.Include(0.0f, 0.0f, 0.0f);
    box.Include(10.0f, 10.0f, 10.0f);
    struct Case {
        MeshTriangle triangle;
        bool expected;
    } cases[] = {
        {Triangle({1, 1, 1}, {2, 1, 1}, {1, 2, 1}), true},              // inside
        {Triangle({-0.5f, 5, 5}, {-0.5f, 6, 5}, {-0.5f, 5, 6}), true},  // inside the grown margin
        {Triangle({20, 0, 0}, {21, 0, 0}, {20, 1, 0}), false},          // apart
        {Triangle({-50, 5, -50}, {-50, 5, 50}, {50, 5, -50}), true},    // slices through
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriangleIntersectsBox(c.triangle, box), c.expected);
}

} // namespace
