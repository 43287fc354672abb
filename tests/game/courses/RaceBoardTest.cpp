/*
 * Checks that a race board made from a race number takes the identity, time limit and unlock flag
 * that belong to it, and that the first race loads and plays. The fixture moves the process into
 * its own folder, because the boards read their data by relative path. A test writes the race data
 * there first and then creates boards on the shared host; the last test leaves the data out to see
 * creation fail.
 */
#include "game/courses/RaceBoard.h"

#include "game/courses/BoardLevel1.h"
#include "game/courses/RaceIdentity.h"
#include "tests/game/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Race boards read "racedata.xml" and "levels\..." from the current folder.
class RaceBoardTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        std::filesystem::create_directories(dir / "levels");
    }
    // The current folder belongs to the whole process, so it is put back for later tests, and
    // before the base class tears down, in the reverse order of SetUp.
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        BoardFixture::TearDown();
    }
    // Only the time limit varies by race, 64 seconds for race 4 for example, so a board that took
    // another race's row would show it.
    void WriteRaces()
    {
        std::vector<content::RaceTimes> races;
        for (int race = 1; race <= RaceIdentity::kRaceCount; ++race)
            races.push_back({RaceIdentity::Of(race)->raceKey, 60.0f + race, 20, 22, 28, 34, 42});
        ASSERT_TRUE(content::WriteRaceData("racedata.xml", races));
    }
    std::filesystem::path previous;
};

} // namespace

TEST_F(RaceBoardTest, EveryRaceTakesItsIdentityAndTimes)
{
    WriteRaces();
    for (int race = 1; race <= RaceIdentity::kRaceCount; ++race) {
        std::unique_ptr<Board> made{RaceBoard::Create(&host, race)};
        const RaceIdentity* row = RaceIdentity::Of(race);
        EXPECT_STREQ(made->name, row->gadgetName);
        EXPECT_STREQ(made->titleText, row->title);
        EXPECT_STREQ(made->songName, row->songName);
        EXPECT_EQ(made->raceColour.g, row->colour[1]);
        // The file holds seconds and the board hundredths: race 4 is written as 64 and read back
        // as 6400.
        EXPECT_EQ(made->raceData.timeLimit, (60 + race) * 100) << race;
    }
    std::unique_ptr<Board> warmUp{RaceBoard::Create(&host, 1)};
    EXPECT_NE(dynamic_cast<BoardLevel1*>(warmUp.get()), nullptr);
    // Race and level numbers do not run in step: race 12 uses level10.
    EXPECT_STREQ(RaceIdentity::Of(12)->levelName, "levels\\level10");
    EXPECT_EQ(RaceIdentity::Of(0), nullptr);
}

TEST_F(RaceBoardTest, ReachingARaceUnlocksItOutsidePracticeAndPipsqueak)
{
    WriteRaces();
    const struct {
        int difficulty;
        bool practice;
        int race;
        bool unlocked;
    } cases[] = {
        {BoardHost::Normal, false, 4, true},   {BoardHost::Frenzied, false, 12, true},
        {BoardHost::Pipsqueak, false, 4, false}, {BoardHost::Normal, true, 4, false},
        {BoardHost::Normal, false, 3, false},
    };
    for (const auto& c : cases) {
        // The host is shared by the cases, so flags set by an earlier board must be cleared.
        std::fill(std::begin(host.raceUnlocked), std::end(host.raceUnlocked), false);
        host.difficulty = c.difficulty;
        host.practice = c.practice;
        std::unique_ptr<Board> made{RaceBoard::Create(&host, c.race)};
        // The flags are kept from race 4 on; race 3 is never locked and sets none.
        for (int flag = 0; flag < BoardHost::kUnlockCount; ++flag)
            EXPECT_EQ(host.raceUnlocked[flag], c.unlocked && flag == c.race - RaceIdentity::kFirstUnlockableRace)
                << c.race << " " << c.difficulty << " " << c.practice << " flag " << flag;
    }
}

TEST_F(RaceBoardTest, WarmUpLoadsItsLevelAndIsPlayable)
{
    WriteRaces();
    ASSERT_TRUE(content::WriteMeshWorld("levels/level1.meshworld", level));
    board.reset(RaceBoard::Create(&host, 1));
    board->Load();
    ASSERT_NE(PlayerBall(), nullptr);
    EXPECT_EQ(PlayerBall()->position, Vector(0, 26, 0));
    Tick(30);
    // Race 1 has 60 + 1 seconds, so after 30 ticks the clock still holds its full limit.
    EXPECT_EQ(records[0].clock, 6100);
    EXPECT_NEAR(PlayerBall()->position.y, 26.0f, 2.0f) << "resting on the floor";
}

TEST_F(RaceBoardTest, MissingRaceDataCouldNotLoad)
{
    EXPECT_THROW(RaceBoard::Create(&host, 1), platform::ExitRequest);
    EXPECT_EQ(Headless().MessageBoxes().back().first, "COULD NOT LOAD");
}
