/*
 * Exercises the free matrix, plane and projection functions on cases whose answers can be worked
 * out by hand, and on degenerate input. Vectors are rows multiplied from the left, so translation
 * sits in elements 12 to 14 and a product applies its first factor first. Checks tend to run in
 * pairs, such as a matrix with its inverse or project with unproject, so that one function
 * confirms the other. Degenerate cases must still give finite numbers and a defined output, since
 * callers may use the result without a test.
 */
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The game's projection: 45-degree vertical field of view, depth 0 at near and 1 at far.
void Projection(float* out, float aspect, float nearZ, float farZ)
{
    // Half of the 45-degree angle goes into the cotangent, giving about 2.414. Dividing it by the
    // aspect ratio for x keeps shapes undistorted in a wide viewport.
    float cot = 1.0f / std::tan(RotationRadians(22.5f));
    for (int i = 0; i < 16; ++i) {
        out[i] = 0.0f;
    }
    out[0] = cot / aspect;
    out[5] = cot;
    // Together with elements 11 and 14 this maps view depth z to (z * out[10] + out[14]) / z. At
    // nearZ the two terms cancel to 0; at farZ they leave farZ, and dividing by w = farZ gives 1.
    out[10] = farZ / (farZ - nearZ);
    out[11] = 1.0f;
    out[14] = -nearZ * farZ / (farZ - nearZ);
}

} // namespace

TEST(MatrixMath, LookAtMovesEyeToOriginAndTargetOntoZ)
{
    struct Case {
        Vector eye, at;
    } cases[] = {
        {Vector(0, 0, -100), Vector(0, 0, 0)},
        {Vector(10, 20, 30), Vector(-5, 0, 8)},
        {Vector(0, 50, 0), Vector(0, 0, 0)},   // straight down: up is parallel to the view
        {Vector(0, -50, 0), Vector(0, 0, 0)},  // straight up
        {Vector(4, 4, 4), Vector(4, 4, 4)},    // no direction at all
    };
    for (const Case& c : cases) {
        float view[16];
        MatrixLookAtLH(view, c.eye, c.at, Vector(0, 1, 0));
        ASSERT_TRUE(AllFinite(view));
        ExpectNear(Vec3TransformCoord(c.eye, view), Vector(0, 0, 0), 1e-3f);
        // The view may turn and move but not stretch, so the target keeps its distance: the second
        // case lands at about (0, 0, 33.3). When eye and target coincide the distance is 0 and
        // both map to the origin.
        float distance = (c.at - c.eye).Length();
        ExpectNear(Vec3TransformCoord(c.at, view), Vector(0, 0, distance), 1e-3f);
        // A determinant of 1 shows a pure rotation with no mirroring or scaling, even where the up
        // vector gives no usable side direction.
        EXPECT_NEAR(MatrixDeterminant(view), 1.0f, 1e-5f);
    }

    // Camera right, up and forward are the first three columns.
    float view[16];
    MatrixLookAtLH(view, Vector(0, 0, -100), Vector(0, 0, 0), Vector(0, 1, 0));
    ExpectNear(Vector(view[0], view[4], view[8]), Vector(1, 0, 0), 0.0f);
    ExpectNear(Vector(view[1], view[5], view[9]), Vector(0, 1, 0), 0.0f);

    // Looking straight down keeps +x as the screen's right.
    MatrixLookAtLH(view, Vector(0, 50, 0), Vector(0, 0, 0), Vector(0, 1, 0));
    ExpectNear(Vector(view[0], view[4], view[8]), Vector(1, 0, 0));
}

TEST(MatrixMath, InverseUndoesTransformAndRefusesSingular)
{
    Matrix m;
    m.Scale(2, 3, 4);
    m.RotateX(30);
    m.RotateY(-70);
    m.Translate(5, -6, 7);
    float inverse[16];
    ASSERT_TRUE(MatrixInverse(inverse, m.m));
    float product[16];
    MatrixMultiply(product, m.m, inverse);
    float identity[16];
    MatrixIdentity(identity);
    ExpectMatrixNear(product, identity, 1e-5f);

    // In place.
    float copy[16];
    for (int i = 0; i < 16; ++i) {
        copy[i] = m.m[i];
    }
    // Source and destination are the same array, and the result must match exactly, so no input
    // element may be overwritten before its last use.
    ASSERT_TRUE(MatrixInverse(copy, copy));
    ExpectMatrixNear(copy, inverse, 0.0f);

    Matrix flat;
    // Zero height makes the determinant 0, so there is no inverse.
    flat.Scale(1, 0, 1);
    float out[16];
    // The 9s make sure the identity found afterwards was written by the refused call and was not
    // there before.
    for (float& v : out) {
        v = 9.0f;
    }
    EXPECT_FALSE(MatrixInverse(out, flat.m));
    ExpectMatrixNear(out, identity, 0.0f);

    float huge[16];
    // The determinant would be 1e90, far beyond the range of a float, so the inverse is refused
    // just like a singular one and the output stays finite.
    MatrixScaling(huge, 1e30f, 1e30f, 1e30f);
    EXPECT_FALSE(MatrixInverse(out, huge));
    EXPECT_TRUE(AllFinite(out));
}

TEST(MatrixMath, RotationAboutAxis)
{
    struct Case {
        void (*builder)(float*, float);
        Vector axis;
    } cases[] = {
        {MatrixRotationX, Vector(1, 0, 0)},
        {MatrixRotationY, Vector(0, 2, 0)},
        {MatrixRotationZ, Vector(0, 0, 0.5f)},
    };
    for (const Case& c : cases) {
        float expected[16];
        float actual[16];
        c.builder(expected, 0.7f);
        MatrixRotationAxis(actual, c.axis, 0.7f);
        ExpectMatrixNear(actual, expected, 1e-6f);
    }

    Vector axis(1, 1, 0);
    float m[16];
    MatrixRotationAxis(m, axis, 2.0f);
    // Points on the axis must stay where they are, whatever the angle.
    ExpectNear(Vec3TransformNormal(axis, m), axis);
    EXPECT_NEAR(MatrixDeterminant(m), 1.0f, 1e-5f);

    float identity[16];
    MatrixIdentity(identity);
    // A zero axis has no direction to normalise, and gives the identity instead of NaN.
    MatrixRotationAxis(m, Vector(0, 0, 0), 1.0f);
    ExpectMatrixNear(m, identity, 0.0f);
}

TEST(MatrixMath, PlaneFromPointsAndLineIntersection)
{
    // The normal follows from the order of the points: (0, 0, 1) cross (1, 0, 1) is (0, 1, 0).
    // Swapping the last two points would turn it over.
    Plane pick = PlaneFromPoints(Vector(0, 0, 0), Vector(0, 0, 1), Vector(1, 0, 1));
    EXPECT_FLOAT_EQ(pick.a, 0.0f);
    EXPECT_FLOAT_EQ(pick.b, 1.0f);
    EXPECT_FLOAT_EQ(pick.c, 0.0f);
    EXPECT_FLOAT_EQ(pick.d, 0.0f);

    Plane raised = PlaneFromPoints(Vector(0, 5, 0), Vector(0, 5, 1), Vector(1, 5, 0));
    EXPECT_FLOAT_EQ(raised.b, 1.0f);
    EXPECT_FLOAT_EQ(raised.d, -5.0f);
    // With a unit normal this is the signed distance: 7 - 5 = 2 above the plane.
    EXPECT_FLOAT_EQ(PlaneDotCoord(raised, Vector(9, 7, -3)), 2.0f);

    Vector hit;
    // The line is endless, not a segment. Each step of (1, -1, 2) lowers y by 1, so the plane is
    // met after five steps, well beyond the second point.
    EXPECT_TRUE(PlaneIntersectLine(hit, raised, Vector(1, 10, 1), Vector(2, 9, 3)));
    ExpectNear(hit, Vector(6, 5, 11));

    struct Case {
        Plane plane;
        Vector p1, p2;
    } parallel[] = {
        {raised, Vector(1, 2, 3), Vector(4, 2, 0)},                                   // along the plane
        {raised, Vector(1, 2, 3), Vector(1, 2, 3)},                                   // no line
        {PlaneFromPoints(Vector(0, 0, 0), Vector(1, 1, 1), Vector(2, 2, 2)), Vector(0, 0, 0), Vector(0, 1, 0)},
    };
    for (const Case& c : parallel) {
        Vector out(99, 99, 99);
        EXPECT_FALSE(PlaneIntersectLine(out, c.plane, c.p1, c.p2));
        // Without a hit the output is set to the first point and does not keep its old value.
        EXPECT_EQ(out, c.p1);
    }

    Plane collinear = PlaneFromPoints(Vector(0, 0, 0), Vector(1, 1, 1), Vector(2, 2, 2));
    // Points on one line span no area, so the plane comes out as zeros instead of dividing by a
    // zero length.
    EXPECT_EQ(collinear.a, 0.0f);
    EXPECT_EQ(collinear.d, 0.0f);
    Plane scaled = PlaneNormalize(Plane{0, 0, 4, 8});
    // All four values are divided by the normal's length, 4, so d becomes 8 / 4 = 2 and the plane
    // stays in place.
    EXPECT_FLOAT_EQ(scaled.c, 1.0f);
    EXPECT_FLOAT_EQ(scaled.d, 2.0f);
}

TEST(MatrixMath, ShadowFlattensAlongLight)
{
    Plane ground = PlaneFromPoints(Vector(0, 0, 0), Vector(0, 0, 1), Vector(1, 0, 0));
    float m[16];
    // Light shining straight down (a direction): points drop onto the ground, w stays 1.
    MatrixShadow(m, 0, 1, 0, 0, ground);
    ExpectNear(Vec3TransformCoord(Vector(3, 8, -2), m), Vector(3, 0, -2));
    // This is the transformed w. Vec3TransformCoord divides by it, which would hide a wrong scale
    // from the check above.
    EXPECT_FLOAT_EQ(3 * m[3] + 8 * m[7] - 2 * m[11] + m[15], 1.0f);

    // Slanted light: the point slides along (1, 1, 0) down to y = 0.
    MatrixShadow(m, 1, 1, 0, 0, ground);
    // Four steps against (1, 1, 0) bring y from 4 to 0 and x from 0 to -4.
    ExpectNear(Vec3TransformCoord(Vector(0, 4, 0), m), Vector(-4, 0, 0));
}

TEST(MatrixMath, ProjectAndUnproject)
{
    ScreenViewport viewport{100, 50, 800, 600, 0, 1};
    float projection[16];
    Projection(projection, 800.0f / 600.0f, 10, 5000);
    float view[16];
    MatrixLookAtLH(view, Vector(0, 0, -100), Vector(0, 0, 0), Vector(0, 1, 0));
    Matrix world;
    world.Translate(0, 0, 0);

    // The look-at target lands in the middle of the viewport.
    Vector centre = Vec3Project(Vector(0, 0, 0), viewport, projection, view, world.m);
    // The middle includes the viewport's offset: 100 + 800 / 2 = 500 and 50 + 600 / 2 = 350.
    EXPECT_NEAR(centre.x, 500.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 350.0f, 1e-3f);
    EXPECT_GT(centre.z, 0.0f);
    EXPECT_LT(centre.z, 1.0f);

    // Up in the world is up on screen (smaller y); right is right.
    Vector upRight = Vec3Project(Vector(10, 10, 0), viewport, projection, view, nullptr);
    EXPECT_GT(upRight.x, 500.0f);
    EXPECT_LT(upRight.y, 350.0f);

    Vector points[] = {Vector(10, 10, 0), Vector(-40, 3, 250), Vector(5, -5, -80)};
    for (const Vector& p : points) {
        Vector screen = Vec3Project(p, viewport, projection, view, nullptr);
        // A null world matrix counts as the identity in both directions, so the round trip must
        // return the world point itself.
        ExpectNear(Vec3Unproject(screen, viewport, projection, view, nullptr), p, 1e-2f);
    }

    // Depth 0 lies on the near plane, depth 1 on the far plane.
    ExpectNear(Vec3Unproject(Vector(500, 350, 0), viewport, projection, view, nullptr), Vector(0, 0, -90), 1e-2f);
    // The eye is at z = -100, so the far plane at 5000 lies at 4900. The wide tolerance is needed
    // because one float step in depth near 1 moves the point by about 0.15 there.
    ExpectNear(Vec3Unproject(Vector(500, 350, 1), viewport, projection, view, nullptr), Vector(0, 0, 4900), 1.0f);

    // An empty viewport or a singular transform still gives numbers.
    ScreenViewport empty{0, 0, 0, 0, 0.5f, 0.5f};
    Vector fromEmpty = Vec3Unproject(Vector(10, 10, 0.5f), empty, projection, view, nullptr);
    EXPECT_TRUE(std::isfinite(fromEmpty.x) && std::isfinite(fromEmpty.y) && std::isfinite(fromEmpty.z));
    float zero[16] = {};
    Vector fromSingular = Vec3Unproject(Vector(500, 350, 0.5f), viewport, zero, view, nullptr);
    // The viewport centre converts to (0, 0) and depth stays 0.5. That point comes back unchanged,
    // which fits the identity left by a refused inverse.
    ExpectNear(fromSingular, Vector(0, 0, 0.5f));
    // A point level with the eye has view depth 0 and therefore w = 0, so a plain perspective
    // division would give infinity or NaN.
    Vector onEyePlane = Vec3Project(Vector(0, 0, -100), viewport, projection, view, nullptr);
    EXPECT_TRUE(std::isfinite(onEyePlane.x) && std::isfinite(onEyePlane.y) && std::isfinite(onEyePlane.z));
}
