#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "shell/app/GameApp.h"
#include "game/board/GlobalResources.h"
#include "tests/support/GlGame.h"
#include "tests/support/FramePixels.h"
#include "tools/racepilot/RacePilot.h"

namespace {

constexpr int kUpdatesPerSecond = 88;
constexpr int kDrawsPerSecond = 75;

}  // namespace

// The Warm-Up race on the real OpenGL device of an offscreen window, a while after GO: the
// level, the ball with its shadow and the heads-up clock are drawn. TW_RACE_SHOT names a PNG to
// keep the frame; TW_RACE picks another race (1-12) to look at, and TW_RACE_TICKS lets the race
// pilot steer the ball that many ticks along the course first (to see its obstacles at work).
TEST(RaceScreenshotGl, RaceInProgressShowsLevelBallAndClock)
{
    // A frame kept by name lands where the test was started, not in its own passing folder.
    const char* keepName = std::getenv("TW_RACE_SHOT");
    const std::string keep = keepName && *keepName ? std::filesystem::absolute(keepName).string() : std::string();
    GlGame session("tw-raceshot");
    ASSERT_TRUE(session.game);
    {
        auto& game = session.game;
        const int race = std::getenv("TW_RACE") ? std::atoi(std::getenv("TW_RACE")) : 1;
        game->raceIndex = race;
        game->playerRecords[0].inactive = false;
        Board* board = ListRaceBoard(*game, race);
        ASSERT_TRUE(PlayUntilGo(*game, *board));
        const int ticks = std::getenv("TW_RACE_TICKS") ? std::atoi(std::getenv("TW_RACE_TICKS")) : 150;
        RacePilot pilot(*game, *board);
        // The pilot reads the screen: while it steers, frames are drawn at the game's draw rate.
        const bool steered = std::getenv("TW_RACE_TICKS") != nullptr;
        for (int tick = 0, frames = 0; tick < ticks; ++tick) {
            if (steered)
                pilot.Steer();
            game->Update();
            if (steered && (tick + 1) * kDrawsPerSecond / kUpdatesPerSecond > frames) {
                ++frames;
                session.Frame();
            }
        }

        platform::FrameImage frame = session.Frame();
        ASSERT_GT(frame.width, 0u);
        // The same moment without the blob shadow: the frames differ where the shadow falls.
        Texture* shadow = game->resources->shadowTexture;
        game->resources->shadowTexture = nullptr;
        const platform::FrameImage unshadowed = session.Frame();
        game->resources->shadowTexture = shadow;
        ASSERT_EQ(unshadowed.pixels.size(), frame.pixels.size());
        // Only around the ball: the cloth flag waves from one frame to the next.
        const Ball* ball = game->playerRecords[0].ball;
        ASSERT_NE(ball, nullptr);
        game->graphics->SetWorld(nullptr);
        const Vector centre = game->graphics->Project(ball->position);
        const int left = std::max(0, int(centre.x) - 60), right = std::min(int(frame.width), int(centre.x) + 60);
        const int top = std::max(0, int(centre.y) - 60), bottom = std::min(int(frame.height), int(centre.y) + 60);
        int darker = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const Rgb a = PixelOf(frame, int(x), int(y)), b = PixelOf(unshadowed, int(x), int(y));
                darker += (b.r + b.g + b.b) - (a.r + a.g + a.b) > 30;
            }
        EXPECT_GT(darker, 20) << "no ball shadow on the floor";
        if (!keep.empty()) {
            SaveFramePng(frame, keep.c_str());
        }
        // The frame is more than the fog colour: the course is drawn (where it lies on screen
        // follows the ball's roll).
        int differing = 0;
        const Rgb fog = PixelOf(frame, 0, frame.height - 1);
        for (uint32_t y = 0; y < frame.height; y += 8)
            for (uint32_t x = 0; x < frame.width; x += 8) {
                const Rgb c = PixelOf(frame, int(x), int(y));
                differing += std::abs(c.r - fog.r) + std::abs(c.g - fog.g) + std::abs(c.b - fog.b) > 40;
            }
        EXPECT_GT(differing, 100);
    }
}
