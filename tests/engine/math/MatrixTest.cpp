/*
 * Checks how the Matrix class accumulates transforms, mostly by sending a point through the result
 * and comparing it with a hand-worked position. Scale, Translate, the rotations and FaceDirection
 * act after whatever the matrix already holds, whereas Multiply places its argument before it. The
 * order of calls therefore decides the result, and several tests use numbers that differ between
 * the two orders.
 */
#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Includes the division by w, which matters for Flatten because its result is a perspective
// projection.
Vector Apply(const Matrix& m, const Vector& v)
{
    return Vec3TransformCoord(v, m.m);
}

} // namespace

TEST(Matrix, NewMatrixIsIdentity)
{
    Matrix m;
    float identity[16];
    MatrixIdentity(identity);
    ExpectMatrixNear(m.m, identity, 0.0f);
    // At counts rows and columns from 1, so (4, 4) is the last element.
    EXPECT_EQ(m.At(4, 4), 1.0f);
}

TEST(Matrix, OperationsComposeAfterTheCurrentTransform)
{
    Matrix scaleFirst;
    scaleFirst.Scale(2, 2, 2);
    scaleFirst.Translate(10, 0, 0);
    // Scaling first gives 1 * 2 + 10 = 12. In the other order below the offset is scaled too: (1 +
    // 10) * 2 = 22.
    ExpectNear(Apply(scaleFirst, Vector(1, 0, 0)), Vector(12, 0, 0));

    Matrix translateFirst;
    translateFirst.Translate(10, 0, 0);
    translateFirst.ScaleUniform(2);
    ExpectNear(Apply(translateFirst, Vector(1, 0, 0)), Vector(22, 0, 0));

    // Rotate about the object's own axis, then move it: the rotation does not swing the offset.
    Matrix rotateThenMove;
    rotateThenMove.RotateY(90);
    rotateThenMove.Translate(0, 0, 50);
    ExpectNear(Apply(rotateThenMove, Vector(1, 0, 0)), Vector(0, 0, 49));
}

TEST(Matrix, MultiplyPutsTheOtherMatrixFirst)
{
    Matrix scale;
    scale.Scale(3, 3, 3);

    Matrix m;
    m.Translate(5, 0, 0);
    m.Multiply(scale);
    // The argument acts on the point first: 1 * 3 + 5 = 8. Applied last, it would give (1 + 5) * 3
    // = 18.
    ExpectNear(Apply(m, Vector(1, 0, 0)), Vector(8, 0, 0));

    Matrix raw;
    raw.Translate(5, 0, 0);
    raw.MultiplyRaw(scale.m);
    ExpectNear(Apply(raw, Vector(1, 0, 0)), Vector(8, 0, 0));

    m.Identity();
    ExpectNear(Apply(m, Vector(1, 2, 3)), Vector(1, 2, 3), 0.0f);
}

// Positive angles take +x to -z about Y, +y to +z about X and +x to +y about Z. A sign change in
// one rotation breaks its row here.
TEST(Matrix, RotationsTakeDegreesLeftHanded)
{
    struct Case {
        void (Matrix::*rotate)(float);
        float degrees;
        Vector in, out;
    } cases[] = {
        {&Matrix::RotateY, 90, Vector(1, 0, 0), Vector(0, 0, -1)},
        {&Matrix::RotateY, 90, Vector(0, 0, 1), Vector(1, 0, 0)},
        {&Matrix::RotateX, 90, Vector(0, 1, 0), Vector(0, 0, 1)},
        {&Matrix::RotateZ, 90, Vector(1, 0, 0), Vector(0, 1, 0)},
        {&Matrix::RotateZ, 180, Vector(1, 2, 0), Vector(-1, -2, 0)},
        {&Matrix::RotateX, -90, Vector(0, 0, 1), Vector(0, 1, 0)},
        {&Matrix::RotateY, 360, Vector(3, 4, 5), Vector(3, 4, 5)},
    };
    for (const Case& c : cases) {
        Matrix m;
        (m.*c.rotate)(c.degrees);
        ExpectNear(Apply(m, c.in), c.out);
    }
}

TEST(Matrix, FaceDirectionTurnsLocalZAgainstTheDirection)
{
    struct Case {
        Vector direction;
    } cases[] = {
        {Vector(1, 0, 0)}, {Vector(0, 0, -3)}, {Vector(2, 1, 2)},
        // Straight up or down has no horizontal part: still a rotation, never NaN.
        {Vector(0, 5, 0)}, {Vector(0, -1, 0)},
    };
    for (const Case& c : cases) {
        Matrix m;
        m.FaceDirection(c.direction.x, c.direction.y, c.direction.z);
        ASSERT_TRUE(AllFinite(m.m));
        // Local z ends up opposite the given direction and with length 1, so (2, 1, 2) gives
        // (-2/3, -1/3, -2/3). The direction need not be normalised by the caller.
        Vector expected = -c.direction;
        expected.Normalize();
        ExpectNear(Apply(m, Vector(0, 0, 1)), expected);
        // Lengths and right angles are kept.
        EXPECT_NEAR(Apply(m, Vector(1, 0, 0)).Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vec3Dot(Apply(m, Vector(1, 0, 0)), Apply(m, Vector(0, 1, 0))), 0.0f, 1e-5f);
        EXPECT_NEAR(MatrixDeterminant(m.m), 1.0f, 1e-5f);
    }

    Matrix level;
    level.FaceDirection(0, 0, -1);
    ExpectNear(Apply(level, Vector(0, 1, 0)), Vector(0, 1, 0));

    // Composes after what is there: a translation first stays in force.
    Matrix moved;
    moved.Translate(0, 0, 1);
    moved.FaceDirection(-1, 0, 0);
    // The translation puts the origin at (0, 0, 1), one unit along local z, and facing (-1, 0, 0)
    // then carries it to (1, 0, 0).
    ExpectNear(Apply(moved, Vector(0, 0, 0)), Vector(1, 0, 0));
}

TEST(Matrix, FlattenProjectsOntoGroundFromBelowLight)
{
    Matrix m;
    m.Flatten();
    ASSERT_TRUE(AllFinite(m.m));
    // On the line from the light (0, -1, 0) through the point, where it meets y = 0.
    ExpectNear(Apply(m, Vector(2, 1, 4)), Vector(1, 0, 2));
    ExpectNear(Apply(m, Vector(3, 0, -6)), Vector(3, 0, -6));
}
