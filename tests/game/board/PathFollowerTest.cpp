#include "game/board/PathFollower.h"

#include "world/level/PathSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Points every 100 units along +x: the parameter is x / 100.
PathSpline StraightPath(int points)
{
    PathSpline path;
    for (int i = 0; i < points; ++i)
        path.AddPoint(100.0f * float(i), 0.0f);
    path.Fit();
    return path;
}

} // namespace

TEST(PathFollowerTest, FirstTrackFindsTheNearestPointThenStepsAtMostATenth)
{
    PathSpline path = StraightPath(6);
    PathFollower follower(&path);
    follower.Reset();
    follower.Track(320, 0, 40);
    EXPECT_NEAR(follower.Position().x, 320, 0.5f);
    EXPECT_EQ(follower.Position().y, 0);
    EXPECT_EQ(follower.Position().z, 0);

    // Far ahead: one step of 0.1 per tick.
    const float found = follower.t;
    follower.Track(500, 0, 0);
    EXPECT_FLOAT_EQ(follower.t, found + 0.1f);
    follower.Track(500, 0, 0);
    EXPECT_FLOAT_EQ(follower.t, found + 0.2f);

    // A reset starts the long search again; the point's height does not change where it ends.
    follower.Reset();
    EXPECT_EQ(follower.t, 0);
    follower.Track(150, 300, 0);
    EXPECT_NEAR(follower.Position().x, 150, 0.5f);
}

TEST(PathFollowerTest, ParameterStaysOnThePath)
{
    PathSpline path = StraightPath(4);
    PathFollower follower(&path);
    follower.Track(-500, 0, 0);
    EXPECT_EQ(follower.t, 0.0f);

    follower.t = 0.03f;   // the nearest candidate lies past the start
    follower.Track(-500, 0, 0);
    EXPECT_EQ(follower.t, 0.0f);

    follower.t = 2.97f;
    follower.Track(900, 0, 0);
    EXPECT_EQ(follower.t, 3.0f);
    follower.Track(900, 0, 0);
    EXPECT_EQ(follower.t, 3.0f);
}

TEST(PathFollowerTest, WithoutAPathNothingMoves)
{
    PathFollower follower;
    follower.Track(10, 0, 10);
    EXPECT_EQ(follower.Position(), Vector(0, 0, 0));

    PathSpline empty;
    PathFollower onEmpty(&empty);
    onEmpty.Track(10, 0, 10);
    EXPECT_EQ(onEmpty.t, 0.0f);
}
