#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/RegistryKey.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/RumbleBoard.h"
#include "platform/render/RenderDevice.h"
#include "platform/system/System.h"
#include "tests/support/AppFrame.h"
#include "tests/support/FramePixels.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"
#include "tests/support/DirectStartGame.h"
#include "tests/support/TestPlatform.h"
#include "BuildPaths.h"

// Each arena on the real OpenGL device of an offscreen window with four computer players a while
// after GO: the arena, the balls and the score balls in the corners are drawn. TW_ARENA_SHOTS
// names a folder to keep the frames in (arena-N.png).

namespace {

namespace fs = std::filesystem;

inline bool Differs(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40; }

class ArenaScreenshotGl : public ::testing::TestWithParam<int> {};

TEST_P(ArenaScreenshotGl, ArenaInPlayShowsTheBallsAndTheScoreBalls)
{
    const int arena = GetParam();
    tw_test::TestPlatform testPlatform({.video = tw_test::Video::Sdl, .clock = tw_test::Clock::Real});
    const fs::path folder = LinkSampleData(fs::path(TW_BINARY_DIR) / "data", "tw-arenashot");
    ASSERT_FALSE(folder.empty()) << "no sample data: run scripts/data";
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    {
        auto game = std::make_unique<ArenaGame>();
        game->registryKey->SetPath(game->registrySubKey);
        game->fullscreen = false;
        game->Initialize(nullptr, "tumblewick");
        ASSERT_TRUE(game->graphics && game->graphics->device) << "no OpenGL device";
        ArenaFight::Options options;
        options.arena = arena;
        options.seed = uint32_t(arena);
        options.drawEvery = 0;
        ArenaFight fight(*game, options);
        ASSERT_NE(fight.board, nullptr);
        for (int tick = 0; tick < 3000 && !fight.board->raceStarted; ++tick)
            game->Update();
        ASSERT_TRUE(fight.board->raceStarted);
        for (int tick = 0; tick < 300; ++tick)
            game->Update();

        const platform::FrameImage frame = DrawAndReadFrame(*game);
        ASSERT_GT(frame.width, 0u);
        if (const char* keep = std::getenv("TW_ARENA_SHOTS"))
            SaveFramePng(frame, (fs::path(keep) / ("arena-" + std::to_string(arena) + ".png")).string());

        // Four score balls, one in each corner, each in its player's colour (looked at just below
        // the number over it).
        const int w = int(frame.width), h = int(frame.height);
        const float sx = float(w) / 800.0f, sy = float(h) / 600.0f;
        const struct {
            int x, y;
            bool (*colour)(const Rgb&);
        } balls[4] = {
            {75, 75, [](const Rgb& c) { return c.r > 120 && std::abs(c.r - c.b) < 40 && std::abs(c.r - c.g) < 40; }},
            {725, 75, [](const Rgb& c) { return c.b > c.r + 60; }},
            {75, 525, [](const Rgb& c) { return c.r > c.g + 60 && c.r > c.b + 60; }},
            {725, 525, [](const Rgb& c) { return c.r > c.b + 60 && c.g > c.b + 60; }},
        };
        for (const auto& ball : balls) {
            const Rgb seen = PixelOf(frame, int(float(ball.x) * sx), int(float(ball.y + 26) * sy));
            EXPECT_TRUE(ball.colour(seen)) << "the score ball at " << ball.x << ", " << ball.y << " is " << seen.r << ", "
                                           << seen.g << ", " << seen.b;
        }
        // The arena fills the middle of the screen, not the fog colour alone.
        int differing = 0;
        const Rgb fog = PixelOf(frame, w / 2, 2);
        for (int y = h / 3; y < 2 * h / 3; y += 8)
            for (int x = w / 4; x < 3 * w / 4; x += 8)
                differing += Differs(PixelOf(frame, x, y), fog);
        EXPECT_GT(differing, 200);
        game.reset();
    }
    fs::current_path(previous);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EveryArena, ArenaScreenshotGl, ::testing::Range(1, 13));

}  // namespace
