#include "tests/support/RaceStart.h"

#include "game/courses/races/RaceIdentity.h"
#include "game/objects/ClothFlag.h"
#include "engine/graphics/Graphics.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"

#include <algorithm>

namespace {

class EveryRaceTest : public RaceStart {};

}  // namespace

TEST_F(EveryRaceTest, EachRaceLoadsItsLevelFindsItsStartAndRuns)
{
    int racesWithFlags = 0;
    for (int race = 1; race <= RaceIdentity::kRaceCount; ++race) {
        SCOPED_TRACE(RaceIdentity::Of(race)->levelName);
        Board& made = StartRace(race);
        ASSERT_NE(made.levelWorld, nullptr);
        ASSERT_NE(PlayerBall(), nullptr);
        // Some courses start a lone player on either of the two-player markers.
        float nearest = 1e9f;
        for (const char* marker : {"START1-1", "START2-1", "START2-2"}) {
            bool found = false;
            const Vector at = made.levelWorld->FindMarker(marker, &found);
            EXPECT_TRUE(found) << marker;
            if (found)
                nearest = std::min(nearest, (PlayerBall()->position - at).Length());
        }
        EXPECT_LT(nearest, 40.0f) << "the ball starts on a start marker";
        EXPECT_GT(made.raceData.timeLimit, 0);
        for (int tick = 0; tick < 100; ++tick)
            game->Update();
        EXPECT_FALSE(board->killed);
        EXPECT_EQ(game->playerRecords[0].brokenBalls, 0) << "a ball left alone stays on the course";
        // Every collider the markers brought is solid: a child of the level's collision mesh.
        for (int i = 0; i < made.colliders.Count(); ++i) {
            const auto& children = made.levelCollision->children;
            EXPECT_TRUE(std::any_of(children.begin(), children.end(),
                                    [&](const auto& child) { return child.get() == made.colliders.Get(i); }));
        }

        // One drawn frame: the level, the flags at their markers and the effects.
        ++game->graphics->frameCounter;
        game->BeginDraw();
        game->Draw();
        game->EndDraw();
        if (made.flagMarkers.Count() > 0) {
            ++racesWithFlags;
            ASSERT_NE(made.clothFlag, nullptr);
            EXPECT_EQ(made.clothFlag->lastFrame, int64_t(game->graphics->frameCounter)) << "the flag waved this frame";
        }
        board->Kill();
        game->Update();  // the board is removed and freed
    }
    EXPECT_GT(racesWithFlags, 0);
}
