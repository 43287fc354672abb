#include "tests/support/RaceStart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/objects/WavyFloor.h"
#include "game/objects/WobblyTile.h"
#include "tests/support/AttachedOf.h"
#include "tools/racepilot/RacePilot.h"
#include "world/level/MeshWorld.h"

namespace {

class WobblyRaceTest : public RaceStart {
protected:
    void SetUp() override
    {
        RaceStart::SetUp();
        backend->logCalls = false;
    }
};

}  // namespace

TEST_F(WobblyRaceTest, TilesTiltUnderTheBallAndTheWaveFloorCarriesIt)
{
    StartRace(10);
    const std::vector<WobblyTile*> tiles = AttachedOf<WobblyTile>(*board);
    const std::vector<WavyFloor*> waves = AttachedOf<WavyFloor>(*board);
    ASSERT_EQ(tiles.size(), 7u);
    ASSERT_EQ(waves.size(), 1u);
    WavyFloor* wave = waves[0];
    EXPECT_EQ(board->colliders.Count(), 7 + 1 + 1) << "the tiles, the wave floor and the secret";
    // Each tile has its own limits; the third tilts only sideways.
    EXPECT_TRUE(tiles[1]->lockedZ && !tiles[1]->lockedX);
    EXPECT_FLOAT_EQ(tiles[1]->halfSize, 100.0f);
    EXPECT_TRUE(tiles[2]->lockedX);
    EXPECT_FLOAT_EQ(tiles[2]->largestTiltZ, 25.0f);

    ASSERT_TRUE(PlayUntilGo(*game, *board));
    RacePilot pilot(*game, *board);
    std::vector<float> steepest(tiles.size(), 0.0f);
    bool carried = false, rodeTheWave = false;
    for (int tick = 0; tick < 88 * 60 && !game->playerRecords[0].stopped; ++tick) {
        pilot.Steer();
        game->Update();
        for (size_t i = 0; i < tiles.size(); ++i) {
            steepest[i] = std::max({steepest[i], std::fabs(tiles[i]->tiltX), std::fabs(tiles[i]->tiltZ)});
            carried = carried || tiles[i]->touches.Holds(PlayerBall());
        }
        rodeTheWave = rodeTheWave || wave->touches.Holds(PlayerBall());
    }
    EXPECT_TRUE(game->playerRecords[0].stopped) << "the goal was reached";
    EXPECT_TRUE(carried);
    // Every tile leaned under the ball: those that tilt along the way by degrees, those that
    // only tilt across it (3, 5 and 7) a little, the ball keeping to the middle.
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_GT(steepest[i], i == 2 || i == 4 || i == 6 ? 0.05f : 1.0f) << "tile " << i + 1;
    EXPECT_TRUE(rodeTheWave);
    EXPECT_NE(wave->phase, 0.0f);
}
