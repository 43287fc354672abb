#include "tests/game/races/RaceStart.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// Where p falls on the ground segment from a to b, 0 to 1.
float SegmentFraction(const Vector& p, const Vector& a, const Vector& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z, length2 = dx * dx + dz * dz;
    if (length2 <= 0.0f)
        return 0.0f;
    return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f);
}

Vector Lerp(const Vector& a, const Vector& b, float t) { return a + (b - a) * t; }

float DistanceToSegment(const Vector& p, const Vector& a, const Vector& b)
{
    return GroundDistance(p, Lerp(a, b, SegmentFraction(p, a, b)));
}

// The point distance further along the path than p's foot on the given segment.
Vector AheadOnPath(const std::vector<Vector>& path, size_t segment, const Vector& p, float distance)
{
    Vector from = Lerp(path[segment], path[segment + 1], SegmentFraction(p, path[segment], path[segment + 1]));
    for (size_t s = segment; s + 1 < path.size(); ++s) {
        const float left = GroundDistance(from, path[s + 1]);
        if (left >= distance)
            return Lerp(from, path[s + 1], distance / left);
        distance -= left;
        from = path[s + 1];
    }
    return path.back();
}

}  // namespace

TEST_F(WarmUpRaceTest, CountdownClockAndGoalFinishThePlayer)
{
    StartRace(1);
    const int limit = board->raceData.timeLimit;
    ASSERT_GT(limit, 0);
    std::vector<Vector> path = Waypoints();
    ASSERT_GE(path.size(), 2u);

    // READY, SET, GO: the clock holds the race's limit until the countdown is over.
    std::vector<int> shown;  // READY, SET, GO by index
    for (int tick = 0; tick < 2000 && !board->raceStarted; ++tick) {
        game->Update();
        if (board->raceStarted)
            break;
        if (shown.empty() || shown.back() != board->countdownIndex)
            shown.push_back(board->countdownIndex);
        // The limit waits as bonus time until it is moved onto the clock.
        EXPECT_EQ(Player().clock + Player().bonusTime, limit);
    }
    ASSERT_TRUE(board->raceStarted);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Player().clock, limit - 1) << "the tick that starts the race counts";

    // Pure pursuit: aim at a point a little ahead along the locus from where the ball is.
    size_t segment = 0;
    int ticks = 0;
    for (; ticks < 6000 && !Player().stopped; ++ticks) {
        const Vector at = PlayerBall()->position;
        for (size_t s = segment + 1; s + 1 < path.size() && s <= segment + 2; ++s)
            if (DistanceToSegment(at, path[s], path[s + 1]) < DistanceToSegment(at, path[segment], path[segment + 1]))
                segment = s;
        Vector target = AheadOnPath(path, segment, at, 150.0f);
        Vector to = target - at;
        to.y = 0.0f;
        if (to.Length() > 0.0f)
            to.Normalize();
        Steer(to);
        game->Update();
    }
    EXPECT_TRUE(Player().stopped) << "the ball at " << PlayerBall()->position.x << ", " << PlayerBall()->position.z
                                  << " on segment " << segment << " of " << path.size() - 1;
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

    Vector fall;  // the last ground the ball touched
    int ticks = 0;
    for (; ticks < 3000 && Player().brokenBalls == 0; ++ticks) {
        Steer(side);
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
    bool passedLimit = false;
    for (int ticks = 0; ticks < 3000 && Player().brokenBalls == 0; ++ticks) {
        system->SetCursorPos(game->windowWidth / 2, game->windowHeight / 2 - 20);
        game->Update();
        passedLimit = passedLimit || !PlayerBall()->reports;
    }
    EXPECT_TRUE(passedLimit);
    EXPECT_EQ(Player().brokenBalls, 1);
}
