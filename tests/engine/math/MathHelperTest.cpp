/*
 * Pins the angle, turning, distance and rotation helpers to tables of worked cases, including
 * inputs with no natural answer such as identical points or targets off the circle.
 */
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

TEST(MathHelper, HeadingCompassPoints)
{
    MathHelper helper;
    // An exact match: this is one float step below the float nearest to pi, so a more precise
    // constant would fail here.
    EXPECT_EQ(helper.pi, 3.1415925f);
    struct Case {
        float x1, y1, x2, y2, heading;
    } cases[] = {
        {0, 0, 0, -5, 0},   {0, 0, 5, 0, 90},     {0, 0, 0, 5, 180},  {0, 0, -5, 0, 270},
        {0, 0, 5, -5, 45},  {0, 0, 5, 5, 135},    {0, 0, -5, 5, 225}, {0, 0, -5, -5, 315},
        {3, 3, 3, 3, 270},  {10, 10, 10, 20, 180},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(helper.Heading(c.x1, c.y1, c.x2, c.y2), c.heading, 1e-3f)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

// The result is 1 for counting up, -1 for counting down and 0 when the target is not reached. From
// 10 to 191 is 181 steps up but 179 down, hence -1.
TEST(MathHelper, TurnDirection)
{
    MathHelper helper;
    struct Case {
        int from, to, direction;
    } cases[] = {
        {350, 10, 1}, {10, 350, -1}, {0, 180, 1}, {90, 90, 1}, {0, 359, -1}, {359, 0, 1},
        {0, 360, 0},  {0, -1, 0},
        // Half a turn either way: up comes first; one more step and down is sooner.
        {10, 190, 1}, {10, 191, -1}, {190, 10, 1}, {191, 10, 1}, {189, 10, -1},
        // A start off the circle only wraps where the steps meet 0 or 359.
        {400, 100, -1}, {400, 10, 0}, {-5, 3, 1}, {-5, 358, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helper.TurnDirection(c.from, c.to), c.direction) << c.from << " -> " << c.to;
    }
}

TEST(MathHelper, DistanceAndRotateVector)
{
    MathHelper helper;
    EXPECT_FLOAT_EQ(helper.Distance(Vector(1, 1, 1), Vector(4, 5, 1)), 5.0f);

    Matrix m;
    m.RotateY(90.0f);
    m.Translate(100.0f, 200.0f, 300.0f);
    // The translation is ignored; otherwise the result would be (100, 200, 299).
    ExpectNear(helper.RotateVector(Vector(1, 0, 0), m.m), Vector(0, 0, -1), 1e-6f);
}
