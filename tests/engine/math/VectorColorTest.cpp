/*
 * Checks the vector arithmetic, the length operations on ordinary and zero vectors, and the
 * packing of float colours into 32-bit words, including channels that are too large, negative or
 * not a number.
 */
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Vector, LengthAndNormalizeHandleZero)
{
    Vector v(3.0f, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    v.Normalize();
    ExpectNear(v, Vector(0.6f, 0.0f, 0.8f), 1e-6f);

    // A zero vector has no direction, so normalizing it or giving it a length must leave it at
    // zero.
    Vector zero;
    EXPECT_EQ(zero.Length(), 0.0f);
    zero.Normalize();
    EXPECT_EQ(zero, Vector(0.0f, 0.0f, 0.0f));
    zero.SetLength(10.0f);
    EXPECT_EQ(zero, Vector(0.0f, 0.0f, 0.0f));

    Vector w(0.0f, -2.0f, 0.0f);
    w.SetLength(7.0f);
    ExpectNear(w, Vector(0.0f, -7.0f, 0.0f), 1e-6f);
}

TEST(Vector, Arithmetic)
{
    Vector a(1.0f, 2.0f, 3.0f);
    Vector b(4.0f, -5.0f, 6.0f);
    EXPECT_EQ(a + b, Vector(5.0f, -3.0f, 9.0f));
    EXPECT_EQ(a - b, Vector(-3.0f, 7.0f, -3.0f));
    EXPECT_EQ(-a, Vector(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(a * 2.0f, Vector(2.0f, 4.0f, 6.0f));
    // The reference makes the next line a self-assignment, which must keep all three components.
    Vector& self = a;
    a = self;
    EXPECT_EQ(a, Vector(1.0f, 2.0f, 3.0f));
}

TEST(Color, PacksToARGB)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Alpha is the top byte, then red, green and blue; fractions are dropped, so 0.5 gives 127.5
    // and packs as 0x7F.
    struct Case {
        Color color;
        uint32_t packed;
    } cases[] = {
        {Color(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00u},
        {Color(), 0x01000000u},              // default alpha 255.0: 65025 keeps its low byte 1
        {Color(2.0f, -1.0f, 0.999f, 0.0f), 0x00FE01FEu}, // 510 -> 0xFE, -255 -> 0x01, 254.7 -> 254
        {Color(1e20f, nan, 0.0f, -1e20f), 0x00000000u},  // out of integer range: 0, never undefined
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.ToARGB(), c.packed) << std::hex << c.packed;
    }
}
