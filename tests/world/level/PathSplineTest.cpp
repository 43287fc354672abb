#include <gtest/gtest.h>

#include "world/level/PathSpline.h"

namespace {

PathSpline Path(std::initializer_list<float> xs)
{
    PathSpline path;
    float z = 0.0f;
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
    EXPECT_EQ(path.PointAt(4.0f).x, path.PointAt(9.5f).x);
}

TEST(PathSpline, TwoPointsEaseInAndOut)
{
    PathSpline path = Path({10.0f, 30.0f});
    for (float t : {0.25f, 0.5f, 0.9f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(path.PointAt(t).x, 10.0f + 20.0f * (3 * t * t - 2 * t * t * t), 1e-4f);
    }
}

TEST(PathSpline, ShortPathsStayPut)
{
    PathSpline one = Path({6.0f});
    EXPECT_EQ(one.PointAt(2.0f).x, 6.0f);
    EXPECT_EQ(one.PointAt(2.0f).z, 10.0f);
    PathSpline none;
    none.Fit();
    EXPECT_EQ(none.PointAt(1.0f).x, 0.0f);
}
