#include "tests/support/RaceStart.h"

#include "game/courses/races/RaceIdentity.h"
#include "tools/racepilot/RaceRun.h"

namespace {

class FinishRaceTest : public RaceStart {
protected:
    void SetUp() override
    {
        RaceStart::SetUp();
        backend->logCalls = false;  // thousands of frames
    }
};

// The races whose every obstacle is built, so the pilot can reach the goal in time.
constexpr int kFinishable[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr int kTickLimit = 88 * 120;
constexpr int kOddRace = 8;

}  // namespace

TEST_F(FinishRaceTest, ThePilotReachesTheGoalOfEveryFinishedRace)
{
    for (int race : kFinishable) {
        SCOPED_TRACE(RaceIdentity::Of(race)->title);
        const RaceRun run = FinishRace(*game, race, kTickLimit);
        EXPECT_TRUE(run.reached);
        EXPECT_FALSE(run.outOfTime);
        EXPECT_GT(run.raceTime, 0);
        EXPECT_LT(run.ticks, kTickLimit);
        // The clock counts one hundredth a tick from GO to the goal, less the extra time a
        // button or bell paid (five seconds each).
        EXPECT_LE(run.raceTime, run.ticks);
        EXPECT_EQ((run.ticks - run.raceTime) % 500, 0);
        if (race == kOddRace) {
            EXPECT_GT(run.ticksInGravity[1], 0) << "a wall ride with gravity toward -x";
            EXPECT_GT(run.ticksInGravity[2], 0) << "a wall ride with gravity toward +z";
        }
    }
}

// Without their hard-only obstacles (maces, tippers, gluebies, hammer, saws, fans) the races
// from Warm-Up to Expert are still whole courses.
TEST_F(FinishRaceTest, ThePilotReachesTheGoalOfEachRaceToExpertOnPipsqueak)
{
    for (int race = 1; race <= 7; ++race) {
        SCOPED_TRACE(RaceIdentity::Of(race)->title);
        const RaceRun run = FinishRace(*game, race, kTickLimit, nullptr, GameApp::Pipsqueak);
        EXPECT_TRUE(run.reached);
        EXPECT_LT(run.ticks, kTickLimit);
    }
}

TEST_F(FinishRaceTest, ARunThatEndsBeforeTheGoalIsNotFinished)
{
    const RaceRun run = FinishRace(*game, 1, 100);
    EXPECT_FALSE(run.reached);
    EXPECT_FALSE(run.outOfTime);
    EXPECT_EQ(run.ticks, 100);
    EXPECT_EQ(game->gadgetManager->gadgets.Count(), 0) << "the run's board is gone with it";
}
