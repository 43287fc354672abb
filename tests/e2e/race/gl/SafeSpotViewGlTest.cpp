#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "shell/app/GameApp.h"
#include "tests/support/GlGame.h"
#include "tests/support/FramePixels.h"
#include "world/level/MeshMarker.h"
#include "world/view/Camera.h"

namespace {

// Long enough for a sign that the ball raises to stand in its place and for the ball to have
// faded in; then a second look a little later, since a moving piece may pass in front of the
// ball for a moment (a sign or a fixed piece hides it for good).
constexpr int kSettleTicks = 110;
constexpr int kSecondLookTicks = 60;
// Of the ball's disc on the screen, at least this share must show it, at one of the looks. A
// ball seen through glass differs less from the scene behind it, but it does.
constexpr float kSeenShare = 0.5f;
constexpr int kDifference = 12;

// The share of the disc (centre, radius in pixels) where the two frames differ.
float DifferingShare(const platform::FrameImage& a, const platform::FrameImage& b, const Vector& centre, float radius)
{
    int inside = 0, differing = 0;
    const int r = int(std::ceil(radius));
    for (int y = int(centre.y) - r; y <= int(centre.y) + r; ++y)
        for (int x = int(centre.x) - r; x <= int(centre.x) + r; ++x) {
            if (x < 0 || y < 0 || x >= int(a.width) || y >= int(a.height))
                continue;
            if (std::hypot(float(x) + 0.5f - centre.x, float(y) + 0.5f - centre.y) > radius)
                continue;
            ++inside;
            const Rgb p = PixelOf(a, x, y), q = PixelOf(b, x, y);
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > kDifference;
        }
    return inside > 0 ? float(differing) / float(inside) : 0.0f;
}

void SetGravityFor(Ball& ball, const std::string& spot)
{
    if (spot.find("[X]") != std::string::npos)
        ball.SetGravityX();
    else if (spot.find("[Z]") != std::string::npos)
        ball.SetGravityZ();
    else
        ball.SetGravityDown();
}

}  // namespace

// Every safe spot of a race, on the real OpenGL device: a ball put back there (as after a fall)
// is in the camera's sight once the signs near it have risen. The frame with the ball and the
// same frame without it differ over most of the ball's disc on the screen; a sign or another
// piece between the camera and the ball would leave them alike. TW_SAFESPOT_SHOTS names a
// folder that keeps the frame of every spot, TW_SAFESPOT_WINDOW another window size ("WxH").
class SafeSpotViewGl : public ::testing::TestWithParam<int> {};

TEST_P(SafeSpotViewGl, ABallPutBackOnAnySafeSpotIsInSight)
{
    const int race = GetParam();
    const char* keepFolder = std::getenv("TW_SAFESPOT_SHOTS");
    const std::string keep = keepFolder && *keepFolder ? std::filesystem::absolute(keepFolder).string() : std::string();
    int width = 640, height = 480;
    if (const char* size = std::getenv("TW_SAFESPOT_WINDOW"))
        std::sscanf(size, "%dx%d", &width, &height);
    GlGame session("tw-safespots", width, height);
    ASSERT_TRUE(session.game);
    auto& game = session.game;
    game->difficulty = GameApp::Normal;
    game->raceIndex = race;
    game->playerRecords[0].inactive = false;
    Board* board = ListRaceBoard(*game, race);
    ASSERT_TRUE(PlayUntilGo(*game, *board));
    Ball* ball = game->playerRecords[0].ball;
    ASSERT_NE(ball, nullptr);
    ASSERT_GT(board->safeSpots.Count(), 0);

    for (int i = 0; i < board->safeSpots.Count(); ++i) {
        const auto* spot = static_cast<const MeshMarker*>(board->safeSpots.Get(i));
        const std::string& name = spot->name;
        SCOPED_TRACE(name);
        SetGravityFor(*ball, name);
        ball->safeTag.clear();
        ball->lastGround = spot->Position();
        ball->Respawn();
        ASSERT_LT((ball->position - spot->Position()).Length(), ball->radius + 1.0f) << "put back on another spot";
        float best = 0.0f;
        Vector placed;
        for (int ticks : {kSettleTicks, kSecondLookTicks}) {
            for (int tick = 0; tick < ticks; ++tick) {
                game->playerRecords[0].clock = board->raceData.timeLimit;
                game->Update();
            }
            placed = ball->position;
            ASSERT_LT((placed - spot->Position()).Length(), ball->radius + 40.0f) << "the ball did not stay on the spot";

            const platform::FrameImage seen = session.Frame();
            game->graphics->SetWorld(nullptr);
            const Vector centre = game->graphics->Project(placed);
            const Vector edge = game->graphics->Project(placed + game->graphics->camera->right * ball->radius);
            const float radius = std::hypot(edge.x - centre.x, edge.y - centre.y) * 0.8f;
            board->balls.Remove(ball);
            const platform::FrameImage without = session.Frame();
            board->balls.Add(ball);
            ASSERT_EQ(seen.pixels.size(), without.pixels.size());
            ASSERT_GT(radius, 2.0f);
            if (!keep.empty() && ticks == kSettleTicks)
                SaveFramePng(seen, keep + "/race" + std::to_string(race) + "-" + name + ".png");
            best = std::max(best, DifferingShare(seen, without, centre, radius));
        }
        EXPECT_GE(best, kSeenShare) << "race " << race << ": the ball on " << name << " at " << placed.x << ", "
                                    << placed.y << ", " << placed.z << " is hidden from the camera";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRace, SafeSpotViewGl, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& info) { return "race" + std::to_string(info.param); });
