/*
 * Loads a board from seven tile markers and one wave floor marker, then checks the objects they
 * become and the ball events that reach them. MakeWobbly does the loading through the race
 * fixture, and the tests take the finished objects from the board's attached list with AttachedOf,
 * relying on that list keeping marker order.
 */
#include "game/courses/races/BoardLevel7.h"

#include "game/objects/WavyFloor.h"
#include "game/objects/WobblyTile.h"
#include "tests/game/courses/races/RaceFixture.h"
#include "tests/support/AttachedOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BoardLevel7Test : public RaceFixture {
protected:
    BoardLevel7& MakeWobbly()
    {
        std::vector<content::WorldMarker> markers;
        // The spacing of 300 gives each tile an x of its own, by which the tests can tell them
        // apart: WOBBLY3 stands at x = 900.
        for (int i = 1; i <= 7; ++i)
            markers.push_back(content::MakeMarker("WOBBLY" + std::to_string(i), {300.0f * float(i), 0, 600}));
        markers.push_back(content::MakeMarker("WAVY1(A)", {0, 0, 2000}));
        Race(10, markers);
        return As<BoardLevel7>();
    }
};

} // namespace

TEST_F(BoardLevel7Test, EachTileMarkerBuildsItsTileWithItsLimits)
{
    BoardLevel7& made = MakeWobbly();
    const std::vector<WobblyTile*> tiles = AttachedOf<WobblyTile>(*board);
    ASSERT_EQ(tiles.size(), 7u);
    // Row i belongs to the marker numbered i + 1. The third row, for WOBBLY3, locks x, limits the
    // tilt to 10 about x and 25 about z, and has a half size of 150.
    const struct {
        bool lockedX, lockedZ;
        float largestX, largestZ, half;
    } want[7] = {{false, false, 10, 10, 150}, {false, true, 8, 10, 100},  {true, false, 10, 25, 150},
                 {false, true, 15, 10, 175},  {false, true, 15, 10, 155}, {false, false, 10, 10, 150},
                 {false, true, 20, 10, 100}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(tiles[size_t(i)]->mesh, made.tileWorlds[i]->mesh) << "the tile world of its own number";
        EXPECT_EQ(tiles[size_t(i)]->position, Vector(300.0f * float(i + 1), 0, 600));
        EXPECT_EQ(tiles[size_t(i)]->lockedX, want[i].lockedX);
        EXPECT_EQ(tiles[size_t(i)]->lockedZ, want[i].lockedZ);
        EXPECT_EQ(tiles[size_t(i)]->largestTiltX, want[i].largestX);
        EXPECT_EQ(tiles[size_t(i)]->largestTiltZ, want[i].largestZ);
        EXPECT_EQ(tiles[size_t(i)]->halfSize, want[i].half);
    }
    const std::vector<WavyFloor*> waves = AttachedOf<WavyFloor>(*board);
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0]->segments, 28);
    EXPECT_EQ(waves[0]->amplitude, 20.0f);
    EXPECT_EQ(waves[0]->waves, 2);
    EXPECT_EQ(waves[0]->speed, -3.0f);
    EXPECT_FALSE(graphics->dynamicMeshVertices) << "dynamic vertices only while the wave floor is made";
    // Seven tiles and the wave floor make eight, and each of them is solid too.
    EXPECT_EQ(made.levelObjects.Count(), 8);
    EXPECT_EQ(made.colliders.Count(), 8);
}

TEST_F(BoardLevel7Test, OnlyAReportingBallTouchesTilesAndTheWaveFloor)
{
    BoardLevel7& made = MakeWobbly();
    WobblyTile* tile = AttachedOf<WobblyTile>(*board)[0];
    WavyFloor* wave = AttachedOf<WavyFloor>(*board)[0];
    Ball* ball = PlayerBall();
    // The object is found through the touched mesh, so a hit has to carry the collision mesh of
    // the tile or floor it is meant for; the trigger name alone does not say which one.
    TriggerHit onTile = Hit("N:SQUAREWOBBLY");
    onTile.mesh = tile->collision;
    TriggerHit onWave = Hit("N:WAVY");
    onWave.mesh = wave->collision;
    made.OnBallEvent(ball, onTile);
    made.OnBallEvent(ball, onWave);
    EXPECT_TRUE(tile->touches.Holds(ball));
    EXPECT_TRUE(wave->touches.Holds(ball));

    // A tile part on something that is not a tile is ignored.
    TriggerHit wrongOwner = Hit("N:SQUAREWOBBLY");
    wrongOwner.mesh = wave->collision;
    made.OnBallEvent(ball, wrongOwner);

    // Past the limit the ball reports nothing more to them.
    Ball* other = new Ball(&made);
    made.balls.Add(other);
    made.OnBallEvent(other, Hit("E:LIMIT"));
    // This must hold first: the two misses below prove the rule only if the limit has really
    // switched the ball's reports off.
    ASSERT_FALSE(other->reports);
    made.OnBallEvent(other, onTile);
    made.OnBallEvent(other, onWave);
    EXPECT_FALSE(tile->touches.Holds(other));
    EXPECT_FALSE(wave->touches.Holds(other));
    // The base reactions still run for it.
    made.OnBallEvent(other, Hit("E:BREAK"));
    EXPECT_TRUE(other->finished);
}
