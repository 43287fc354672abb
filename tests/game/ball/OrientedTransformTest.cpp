#include "game/ball/OrientedTransform.h"

#include "engine/core/MatrixMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Rolls from the origin to `to` in one step.
void RollTo(OrientedTransform& transform, const Vector& to)
{
    transform.SetPosition(to.x, to.y, to.z, true);
    transform.Rebuild();
}

} // namespace

// A quarter turn (45 units) brings the ball's top point round to the front, in every gravity mode.
TEST(OrientedTransformTest, RollsTopPointTowardMotionInEachGravityMode)
{
    struct Case {
        int mode;
        Vector up;
        Vector motion;
    };
    const Case cases[] = {
        {OrientedTransform::AxisY, {0, 1, 0}, {1, 0, 0}},
        {OrientedTransform::AxisY, {0, 1, 0}, {0, 0, -1}},
        {OrientedTransform::AxisX, {1, 0, 0}, {0, 1, 0}},
        {OrientedTransform::AxisX, {1, 0, 0}, {0, 0, 1}},
        {OrientedTransform::AxisZ, {0, 0, -1}, {1, 0, 0}},
        {OrientedTransform::AxisZ, {0, 0, -1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " motion " << c.motion.x << ","
                                        << c.motion.y << "," << c.motion.z);
        OrientedTransform transform;
        transform.axisMode = c.mode;
        RollTo(transform, c.motion * 45.0f);
        ExpectNear(Vec3TransformNormal(c.up, transform.rolling.m), c.motion);
    }
}

TEST(OrientedTransformTest, NinetyUnitsTurnHalfWayAboutTheCrossAxis)
{
    OrientedTransform transform;
    RollTo(transform, Vector(90, 0, 0));
    ExpectNear(Vec3TransformNormal(Vector(0, 1, 0), transform.rolling.m), Vector(0, -1, 0));
    ExpectNear(Vec3TransformNormal(Vector(1, 0, 0), transform.rolling.m), Vector(-1, 0, 0));
    ExpectNear(Vec3TransformNormal(Vector(0, 0, 1), transform.rolling.m), Vector(0, 0, 1));
}

TEST(OrientedTransformTest, MotionAlongGravityDoesNotRoll)
{
    OrientedTransform transform;
    RollTo(transform, Vector(30, 0, 0));
    Matrix before = transform.rolling;
    transform.Rebuild();                      // drawn again without a move (a paused board)

    RollTo(transform, Vector(30, -200, 0));   // a fall: nothing across the ground
    RollTo(transform, Vector(30, -200, 0));   // standing still
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(std::isnan(transform.rolling.m[i]));
        EXPECT_EQ(transform.rolling.m[i], before.m[i]);
    }

    // The gravity part of a slanted step is ignored.
    OrientedTransform flat, slanted;
    RollTo(flat, Vector(20, 0, 10));
    RollTo(slanted, Vector(20, 55, 10));
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(slanted.rolling.m[i], flat.rolling.m[i]);
}

TEST(OrientedTransformTest, RollsAccumulateOverSteps)
{
    OrientedTransform transform;
    RollTo(transform, Vector(45, 0, 0));
    RollTo(transform, Vector(90, 0, 0));
    ExpectNear(Vec3TransformNormal(Vector(0, 1, 0), transform.rolling.m), Vector(0, -1, 0));

    // A rebuild rolls the motion once: without keepPrevious the next roll step starts where the
    // last rebuild left the ball.
    transform.SetPosition(100, 0, 0, false);
    EXPECT_EQ(transform.previousPosition, Vector(90, 0, 0));
    transform.SetPosition(100, 0, 0, true);
    EXPECT_EQ(transform.previousPosition, Vector(100, 0, 0));
}

TEST(OrientedTransformTest, PointsAreRolledThenScaledThenMoved)
{
    OrientedTransform transform;
    transform.SetScale(2, 3, 4);
    RollTo(transform, Vector(45, 0, 0));   // the top point turns to +x

    ExpectNear(Vec3TransformCoord(Vector(0, 1, 0), transform.m), Vector(45 + 2, 0, 0));
    ExpectNear(Vec3TransformCoord(Vector(0, 0, 1), transform.m), Vector(45, 0, 4));

    OrientedTransform still;
    still.SetUniformScale(0.5f);
    still.SetPosition(10, 20, 30, false);
    still.SetPosition(10, 20, 30, true);
    still.Rebuild();
    ExpectNear(Vec3TransformCoord(Vector(0, 2, 0), still.m), Vector(10, 21, 30));
}
