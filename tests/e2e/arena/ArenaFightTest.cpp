#include <gtest/gtest.h>

#include "game/board/RumbleBoard.h"
#include "game/courses/arenas/ArenaIdentity.h"
#include "tests/support/SampleDataGameTest.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"

// Whole arena fights on the sample data, as scripts/play-arena plays them, with the rules checked
// after every tick (scores never fall, each fall gives every other player in play a point, balls
// come back on a spawn platform, the camera stays at 800 or farther).

namespace {

class ArenaFightTest : public SampleDataGameTest<ArenaGame> {
protected:
    void SetUp() override
    {
        SampleDataGameTest<ArenaGame>::SetUp();
        backend->logCalls = false;   // thousands of frames
    }

    static void ExpectEndedByRules(const ArenaFight& fight)
    {
        EXPECT_TRUE(fight.EndedByRules()) << fight.Report();
        EXPECT_TRUE(fight.failures.empty()) << fight.Report();
        EXPECT_EQ(fight.board->arenaTimer, 0);
        EXPECT_FALSE(fight.board->tieBreaker);
        EXPECT_GE(fight.ticks, 2 * RumbleBoard::kArenaTime) << "the timer runs at half the tick rate";
    }
};

class EveryArenaFight : public ArenaFightTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryArenaFight, FourComputerPlayersFightToTheEndByTheRules)
{
    ArenaFight::Options options;
    options.arena = GetParam();
    options.seed = uint32_t(GetParam());
    options.drawEvery = 8;
    ArenaFight fight(*game, options);
    ASSERT_NE(fight.board, nullptr);
    fight.Play();
    ExpectEndedByRules(fight);
    EXPECT_GT(fight.falls, 0) << "four computer players knock someone off in " << fight.ticks << " ticks\n"
                              << fight.Report();
    EXPECT_GT(fight.respawns, 0) << fight.Report();
    EXPECT_EQ(game->arenaPoints[fight.winner], 4) << "the winner takes the fight's points";
}

INSTANTIATE_TEST_SUITE_P(EveryArena, EveryArenaFight, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Arena" + std::to_string(info.param);
                         });

// A person on the keyboard who never steers, a computer player, and the two other players off.
TEST_F(ArenaFightTest, APersonAndAComputerPlayerFightWithTheOthersOff)
{
    ArenaFight::Options options;
    options.arena = 3;
    options.choices[0] = 0;
    options.choices[2] = BoardHost::kPlayerOff;
    options.choices[3] = BoardHost::kPlayerOff;
    options.drawEvery = 8;
    ArenaFight fight(*game, options);
    ASSERT_NE(fight.board, nullptr);
    EXPECT_EQ(fight.board->players.Count(), 2);
    fight.Play();
    ExpectEndedByRules(fight);
    EXPECT_EQ(fight.board->scores[2] + fight.board->scores[3], 0) << "players who are off never score";
}

}  // namespace
