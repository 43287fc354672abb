#include "tests/game/races/RaceStart.h"

#include <cmath>

#include "engine/graphics/Graphics.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/level/PathSpline.h"

namespace {

// Steers player 1 with the mouse controller: each tick the cursor is put off the centre of the
// window toward where the ball should go, as a player's hand would.
class WarmUpRaceTest : public RaceStart {
protected:
    void Steer(const Vector& groundDirection)
    {
        Ball* ball = PlayerBall();
        const Vector a = game->graphics->Project(ball->position);
        const Vector b = game->graphics->Project(ball->position + groundDirection * 50.0f);
        float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const int cx = game->windowWidth / 2, cy = game->windowHeight / 2;
        if (length > 0.0f)
            system->SetCursorPos(cx + int(dx / length * 20.0f), cy + int(dy / length * 20.0f));
    }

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
    std::vector<Vector> path = Waypoints();
    ASSERT_GE(path.size(), 2u);

    // READY, SET, GO: the clock holds at the race's limit until the countdown is over.
    int countdownSteps = 0, lastIndex = -1;
    for (int tick = 0; tick < 2000 && !board->raceStarted; ++tick) {
        game->Update();
        if (board->countdownIndex != lastIndex) {
            lastIndex = board->countdownIndex;
            ++countdownSteps;
        }
        if (!board->raceStarted)
            EXPECT_EQ(Player().clock, limit);
    }
    ASSERT_TRUE(board->raceStarted);
    EXPECT_EQ(countdownSteps, 3);

    size_t next = 1;
    int ticks = 0;
    for (; ticks < 6000 && !Player().stopped; ++ticks) {
        Ball* ball = PlayerBall();
        while (next + 1 < path.size() && GroundDistance(ball->position, path[next]) < 80.0f)
            ++next;
        Vector to = path[next] - ball->position;
        to.y = 0.0f;
        if (to.Length() > 0.0f)
            to.Normalize();
        Steer(to);
        game->Update();
    }
    EXPECT_TRUE(Player().stopped) << "the ball at " << PlayerBall()->position.x << ", " << PlayerBall()->position.z
                                  << " heading for waypoint " << next << " of " << path.size();
    EXPECT_TRUE(board->goalReached);
    EXPECT_EQ(Player().brokenBalls, 0);
    EXPECT_LT(Player().clock, limit);
    EXPECT_GT(Player().clock, 0);
}

TEST_F(WarmUpRaceTest, BallSteeredOffTheEdgeBreaksAndReturnsToASafeSpot)
{
    StartRace(1);
    for (int tick = 0; tick < 2000 && !board->raceStarted; ++tick)
        game->Update();
    ASSERT_TRUE(board->raceStarted);
    std::vector<Vector> path = Waypoints();
    ASSERT_GE(path.size(), 2u);
    Vector forward = path[1] - path[0];
    forward.y = 0.0f;
    forward.Normalize();
    const Vector side(forward.z, 0.0f, -forward.x);

    const Vector start = PlayerBall()->position;
    int ticks = 0;
    for (; ticks < 3000 && Player().brokenBalls == 0; ++ticks) {
        Steer(side);
        game->Update();
    }
    ASSERT_EQ(Player().brokenBalls, 1) << "the ball fell into the limit below the course";
    // Hands off: it comes back on the safe spot nearest the start of the course.
    system->SetCursorPos(game->windowWidth / 2, game->windowHeight / 2);
    game->Update();
    const Vector back = PlayerBall()->position;
    float nearest = 1e9f;
    Vector best;
    for (int i = 0; i < board->safeSpots.Count(); ++i) {
        const auto* spot = static_cast<const MeshMarker*>(board->safeSpots.Get(i));
        const Vector at(spot->position[0], spot->position[1], spot->position[2]);
        if (GroundDistance(at, start) < nearest) {
            nearest = GroundDistance(at, start);
            best = at;
        }
    }
    EXPECT_LT(GroundDistance(back, best), 40.0f) << back.x << ", " << back.z << " vs " << best.x << ", " << best.z;
    EXPECT_FALSE(Player().stopped);
}
