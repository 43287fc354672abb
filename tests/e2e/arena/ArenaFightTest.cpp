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

// Odd arena fights whose balls once came to rest on its walls for good, all four at 0 points in
// the tie-breaker: each ends by the rules within the fight's bound of ten minutes, with four
// computer players and with player 1 a person on the keyboard who never steers.
TEST_F(ArenaFightTest, OddArenaFightsEndWithNoBallResting)
{
    struct Case {
        uint32_t seed;
        bool person;
    };
    const Case cases[] = {{1440, false}, {1470, false}, {1422, false}, {1459, false}, {1482, false},
                          {1487, false}, {1422, true},  {1460, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + (c.person ? ", player 1 a person" : ""));
        ArenaFight::Options options;
        options.arena = 8;
        options.seed = c.seed;  // drawn as scripts/play-arena draws them: the frames take random draws
        if (c.person)
            options.choices[0] = 0;
        ArenaFight fight(*game, options);
        ASSERT_NE(fight.board, nullptr);
        fight.Play();
        EXPECT_TRUE(fight.EndedByRules()) << fight.Report();
        EXPECT_LT(fight.ticks, options.tickLimit) << fight.Report();
        fight.Leave();
    }
}

}  // namespace
