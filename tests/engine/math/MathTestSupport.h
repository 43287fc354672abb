/*
 * Shared comparisons for the math tests, made element by element with non-fatal expectations, so
 * one failure does not hide the others. A tolerance of 0 asks for equal values.
 */
#pragma once

#include "engine/core/MatrixMath.h"
#include "engine/core/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

inline void ExpectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/* Needed beside the near checks to rule out NaN and infinity before further results are computed
   from a matrix. */
inline bool AllFinite(const float* m, int count = 16)
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(m[i])) {
            return false;
        }
    }
    return true;
}

inline void ExpectMatrixNear(const float* actual, const float* expected, float tolerance = 1e-4f)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }
}
