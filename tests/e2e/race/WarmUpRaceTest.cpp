#include "tests/support/RaceStart.h"
#include "tools/racepilot/RacePilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/level/PathSpline.h"

namespace {

class WarmUpRaceTest : public RaceStart {
protected:
    // The camera locus runs along the middle of the course, start to goal.
    std::vector<Vector> Waypoints() const
    {
        std::vector<Vector> points;
        PathSpline* locus = board->levelWorld->FindPath("CAMERALOCUS");
        for (int i = 0; locus && i < locus->PointCount(); ++i)
            points.push_back(locus->PointAt(float(i)));
        return points;
    }

    PlayerRecord& Player() { return game->playerRecords[0]; }
};

float GroundDistance(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST_F(WarmUpRaceTest, CountdownClockAndGoalFinishThePlayer)
{
    StartRace(1);
    const int limit = board->raceData.timeLimit;
    ASSERT_GT(limit, 0);

    // READY, SET, GO: the race's limit stands until the countdown is over.
    std::vector<int> shown;  // READY, SET, GO by index
    for (int tick = 0; tick < 2000 && !board->raceStarted; ++tick) {
        game->Update();
        if (board->raceStarted)
            break;
        if (shown.empty() || shown.back() != board->countdownIndex)
            shown.push_back(board->countdownIndex);
        // The limit stands on the clock, or waits as pending time, until GO.
        EXPECT_EQ(Player().clock + Player().bonusTime, limit);
    }
    ASSERT_TRUE(board->raceStarted);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Player().clock + Player().bonusTime, limit - 1) << "the tick that starts the race counts";

    // Steered by the pilot's hand on the mouse, along the course.
    RacePilot pilot(*game, *board);
    ASSERT_TRUE(pilot.HasRoute());
    int ticks = 0;
    for (; ticks < 6000 && !Player().stopped; ++ticks) {
        pilot.Steer();
        game->Update();
    }
    EXPECT_TRUE(Player().stopped) << "the ball at " << PlayerBall()->position.x << ", " << PlayerBall()->position.z
                                  << " on segment " << pilot.segment << " of " << pilot.route.size() - 1;
    EXPECT_TRUE(board->goalReached);
    EXPECT_EQ(Player().brokenBalls, 0);
    EXPECT_LT(Player().clock, limit);
    EXPECT_GT(Player().clock, 0);
}

TEST_F(WarmUpRaceTest, BallSteeredOffTheEdgeBreaksAndReturnsToASafeSpot)
{
    StartRace(1);
    ASSERT_TRUE(PlayUntilGo(*game, *board));
    std::vector<Vector> path = Waypoints();
    ASSERT_GE(path.size(), 2u);
    Vector forward = path[1] - path[0];
    forward.y = 0.0f;
    forward.Normalize();
    const Vector side(forward.z, 0.0f, -forward.x);

    RacePilot hand(*game, *board);
    Vector fall;  // the last ground the ball touched
    int ticks = 0;
    for (; ticks < 3000 && Player().brokenBalls == 0; ++ticks) {
        hand.PushToward(*PlayerBall(), side);
        fall = PlayerBall()->lastGround;
        game->Update();
    }
    ASSERT_EQ(Player().brokenBalls, 1) << "the ball fell into the limit below the course";
    // Hands off: it comes back on the safe spot nearest where it left the course.
    system->SetCursorPos(game->windowWidth / 2, game->windowHeight / 2);
    game->Update();
    const Vector back = PlayerBall()->position;
    float nearest = 1e9f;
    Vector best;
    for (int i = 0; i < board->safeSpots.Count(); ++i) {
        const auto* spot = static_cast<const MeshMarker*>(board->safeSpots.Get(i));
        const Vector at(spot->position[0], spot->position[1], spot->position[2]);
        if (GroundDistance(at, fall) < nearest) {
            nearest = GroundDistance(at, fall);
            best = at;
        }
    }
    EXPECT_LT(GroundDistance(back, best), 40.0f) << back.x << ", " << back.z << " vs " << best.x << ", " << best.z;
    EXPECT_GT(board->safeSpots.Count(), 1);
    EXPECT_LT(back.y - best.y, 60.0f) << "resting on the spot, not dropped from above";
    EXPECT_FALSE(Player().stopped);
}

// Steered straight up the screen the ball leaves the course and falls along the line of sight,
// so it never drops out of the picture: it is still brought back once it has passed the limit.
TEST_F(WarmUpRaceTest, BallFallingAlongTheViewIsStillBroughtBack)
{
    StartRace(1);
    ASSERT_TRUE(PlayUntilGo(*game, *board));
    // Past the sign beside the first stretch, which would stop it.
    RacePilot pilot(*game, *board);
    for (int ticks = 0; ticks < 1000 && PlayerBall()->position.z < 700.0f; ++ticks) {
        pilot.Steer();
        game->Update();
    }
    bool passedLimit = false;
    for (int ticks = 0; ticks < 3000 && Player().brokenBalls == 0; ++ticks) {
        system->SetCursorPos(game->windowWidth / 2, game->windowHeight / 2 - 20);
        game->Update();
        passedLimit = passedLimit || !PlayerBall()->reports;
    }
    EXPECT_TRUE(passedLimit);
    EXPECT_EQ(Player().brokenBalls, 1);
}
