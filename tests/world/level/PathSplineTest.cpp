/*
 * Checks PathSpline in three ways: against cubics worked out by hand, against properties such as
 * passing through its points, and against a plain dense solver kept here as a reference. Points
 * are added first, then Fit computes one cubic per segment and axis, and PointAt evaluates them.
 * The whole part of its parameter picks the segment and the fraction is the position inside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

#include "world/level/PathSpline.h"

namespace {

// The system's full n x (n + 1) elimination, kept as the reference the banded solver must match.
std::vector<PathSpline::Cubic> DenseFit(const std::vector<float>& y)
{
    // Each of the m segments has four unknowns a, b, c, d for a*t^3 + b*t^2 + c*t + d, in columns
    // 4k to 4k + 3. Column n holds the right-hand side. Three points give m = 2 and n = 8.
    const int m = int(y.size()) - 1, n = 4 * m;
    std::vector<float> cells(size_t(n) * (n + 1), 0.0f), solution(n, 0.0f);
    auto at = [&](int r, int c) -> float& { return cells[size_t(r) * (n + 1) + c]; };
    int row = 0;
    // The first row sets c of the first segment to 0, so the path starts with zero slope.
    at(row++, 2) = 1.0f;
    for (int k = 0; k < m; k++) {
        at(row, 4 * k + 3) = 1.0f;
        at(row++, n) = y[k];
        // At t = 1 the cubic is a + b + c + d, and d is already y[k], so a + b + c must be the
        // step to the next point.
        at(row, 4 * k) = at(row, 4 * k + 1) = at(row, 4 * k + 2) = 1.0f;
        at(row++, n) = y[k + 1] - y[k];
        at(row, 4 * k) = 3.0f;
        at(row, 4 * k + 1) = 2.0f;
        at(row, 4 * k + 2) = 1.0f;
        // Column 4k + 6 is c of the next segment, its slope at t = 0, so slopes agree at the
        // joint. The last segment has no next one and its end slope becomes 0.
        if (k < m - 1) at(row, 4 * k + 6) = -1.0f;
        row++;
        if (k < m - 1) {
            at(row, 4 * k) = 6.0f;
            at(row, 4 * k + 1) = 2.0f;
            // Column 4k + 5 is b of the next segment, which makes the second derivatives agree at
            // the joint. The rows add up to 1 + 3m + (m - 1) = 4m, one for each unknown.
            at(row++, 4 * k + 5) = -2.0f;
        }
    }
    for (int i = 0; i < n; i++) {
        int pivot = i;
        // The largest value in the column becomes the pivot, and on a tie the upper row stays. The
        // results are compared for exact equality, so a different choice or order of operations
        // could change the rounding and fail the comparison.
        for (int r = i + 1; r < n; r++)
            if (std::fabs(at(r, i)) > std::fabs(at(pivot, i))) pivot = r;
        if (pivot != i)
            for (int c = 0; c <= n; c++) std::swap(at(i, c), at(pivot, c));
        if (at(i, i) == 0.0f) continue;
        for (int r = i + 1; r < n; r++) {
            float factor = at(r, i) / at(i, i);
            if (factor == 0.0f) continue;
            for (int c = i; c <= n; c++) at(r, c) -= factor * at(i, c);
        }
    }
    // Unknowns are solved from the last to the first, since each row depends only on later ones. A
    // zero pivot gives 0 instead of a division by zero.
    for (int i = n - 1; i >= 0; i--) {
        float sum = at(i, n);
        for (int c = i + 1; c < n; c++) sum -= at(i, c) * solution[c];
        solution[i] = at(i, i) == 0.0f ? 0.0f : sum / at(i, i);
    }
    std::vector<PathSpline::Cubic> cubics(m);
    for (int k = 0; k < m; k++)
        cubics[k] = {solution[4 * k], solution[4 * k + 1], solution[4 * k + 2], solution[4 * k + 3]};
    return cubics;
}

PathSpline Path(std::initializer_list<float> xs)
{
    PathSpline path;
    float z = 0.0f;
    // z is raised before it is passed, so the points lie at z = 10, 20, 30 and so on.
    for (float x : xs) path.AddPoint(x, z += 10.0f);
    path.Fit();
    return path;
}

} // namespace

TEST(PathSpline, ThreePointsGiveTheKnownCubics)
{
    PathSpline path = Path({0.0f, 5.0f, 20.0f});
    ASSERT_EQ(path.xCoefficients.size(), 2u);
    const PathSpline::Cubic& first = path.xCoefficients[0];
    const PathSpline::Cubic& second = path.xCoefficients[1];
    EXPECT_NEAR(first.a, 5.0f, 1e-5f);
    EXPECT_NEAR(first.b, 0.0f, 1e-5f);
    EXPECT_NEAR(first.c, 0.0f, 1e-5f);
    EXPECT_NEAR(first.d, 0.0f, 1e-5f);
    EXPECT_NEAR(second.a, -15.0f, 1e-4f);
    EXPECT_NEAR(second.b, 15.0f, 1e-4f);
    EXPECT_NEAR(second.c, 15.0f, 1e-4f);
    EXPECT_NEAR(second.d, 5.0f, 1e-5f);
    // Halfway through the second segment: -15 * 0.125 + 15 * 0.25 + 15 * 0.5 + 5 = 14.375.
    EXPECT_NEAR(path.PointAt(1.5f).x, 14.375f, 1e-4f);
    EXPECT_EQ(path.PointAt(1.5f).y, 0.0f);
}

TEST(PathSpline, PassesEveryPointAndClampsOutside)
{
    PathSpline path = Path({3.0f, -7.0f, 12.0f, 40.0f, 41.0f});
    const float xs[] = {3.0f, -7.0f, 12.0f, 40.0f, 41.0f};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(path.PointAt(float(i)).x, xs[i], 1e-3f);
        EXPECT_NEAR(path.PointAt(float(i)).z, 10.0f * float(i + 1), 1e-3f);
    }
    EXPECT_EQ(path.PointAt(-3.0f).x, path.PointAt(0.0f).x);
    // Five points end at parameter 4, so 9.5 is held at the last point, just as -3 is held at the
    // first.
    EXPECT_EQ(path.PointAt(4.0f).x, path.PointAt(9.5f).x);
}

TEST(PathSpline, TwoPointsEaseInAndOut)
{
    PathSpline path = Path({10.0f, 30.0f});
    for (float t : {0.25f, 0.5f, 0.9f}) {
        SCOPED_TRACE(t);
        // With one segment and zero slope at both ends the cubic is the smoothstep curve. At t =
        // 0.25 it has covered 0.15625 of the 20 units, which gives 13.125.
        EXPECT_NEAR(path.PointAt(t).x, 10.0f + 20.0f * (3 * t * t - 2 * t * t * t), 1e-4f);
    }
}

TEST(PathSpline, ShortPathsStayPut)
{
    PathSpline one = Path({6.0f});
    // A single point makes no segment, so any parameter gives the point itself. The path without
    // points below gives zero.
    EXPECT_EQ(one.PointAt(2.0f).x, 6.0f);
    EXPECT_EQ(one.PointAt(2.0f).z, 10.0f);
    PathSpline none;
    none.Fit();
    EXPECT_EQ(none.PointAt(1.0f).x, 0.0f);
}

TEST(PathSpline, BandedFitMatchesTheFullElimination)
{
    std::mt19937 random(16);
    std::uniform_real_distribution<float> coordinate(-3000.0f, 3000.0f);
    for (int points : {2, 3, 4, 7, 16, 41}) {
        for (int trial = 0; trial < 3; trial++) {
            SCOPED_TRACE(testing::Message() << points << " points, trial " << trial);
            std::vector<float> y(points);
            // The third trial divides as integers, so 1234.5 becomes 12. Such small whole numbers
            // make equal neighbours and pivot ties more likely than random fractions do.
            for (float& v : y) v = trial == 2 ? float(int(coordinate(random)) / 100) : coordinate(random);
            std::vector<PathSpline::Cubic> banded;
            PathSpline::FitAxis(y, banded);
            const std::vector<PathSpline::Cubic> dense = DenseFit(y);
            ASSERT_EQ(banded.size(), dense.size());
            for (size_t k = 0; k < dense.size(); k++) {
                EXPECT_EQ(banded[k].a, dense[k].a) << k;
                EXPECT_EQ(banded[k].b, dense[k].b) << k;
                EXPECT_EQ(banded[k].c, dense[k].c) << k;
                EXPECT_EQ(banded[k].d, dense[k].d) << k;
            }
        }
    }
}

// A full system of this path would need 80,000 squared values.
TEST(PathSpline, LongPathsFitAndPassThroughTheirPoints)
{
    const int points = 20000;
    PathSpline path;
    // x climbs from 0 to 900 in steps of 25 and drops back to 0 at every 37th point, so the long
    // fit also has sharp jumps to follow.
    for (int i = 0; i < points; i++) path.AddPoint(float(i % 37) * 25.0f, float(i) * 4.0f);
    path.Fit();
    ASSERT_EQ(path.xCoefficients.size(), size_t(points - 1));
    for (int i : {0, 1, 5000, 12345, points - 2, points - 1}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(path.PointAt(float(i)).x, float(i % 37) * 25.0f, 0.05f);
        EXPECT_NEAR(path.PointAt(float(i)).z, float(i) * 4.0f, 0.05f);
    }
}
