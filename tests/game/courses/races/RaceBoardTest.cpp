/*
 * Runs RaceBoard::Create over the race numbers and checks what a board takes from its race: names,
 * colour, song, times and unlock flag. Creating a board reads the race data and loading it reads
 * the level, so the two missing file cases fail at different steps. Tests that need the race data
 * call WriteRaces before Create, and those that load also write a level under the name the race
 * expects.
 */
#include "game/courses/races/RaceBoard.h"

#include "game/courses/races/BoardLevel1.h"
#include "game/courses/races/RaceIdentity.h"
#include "tests/game/courses/races/RaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Race boards read "racedata.xml", "levels\..." and their obstacle pieces from the current
// folder; each test writes the race data itself.
class RaceBoardTest : public RaceFixture {
protected:
    // Any race data left by the fixture's set-up is removed, so each test starts without it and
    // the missing data case needs no step of its own. Removing a file that does not exist is no
    // error here.
    void SetUp() override
    {
        RaceFixture::SetUp();
        std::filesystem::remove("racedata.xml");
    }
    void WriteRaces() { WriteRaceTimes(); }
};

} // namespace

TEST_F(RaceBoardTest, EveryRaceTakesItsIdentityAndTimes)
{
    // One row for each race in race order, so race r is rows[r - 1]. Race and level numbers do not
    // run in step: race 9 loads level8 and race 10 loads level7. The first three races have no
    // unlock name.
    const struct {
        const char* gadgetName;
        const char* title;
        const char* raceKey;
        const char* song;
        float r, g, b, a;
        const char* level;
        const char* unlock;
    } rows[RaceIdentity::kRaceCount] = {
        {"Board (Warm-Up)", "WARM-UP RACE", "BEGINNERRACE", "Whiskit Nation", 1, 0, 1, 1, "levels\\level1", nullptr},
        {"Board (Beginner)", "BEGINNER RACE", "CASCADERACE", "Cascade Race", 1, 0.75f, 0.25f, 1, "levels\\levelcascade",
         nullptr},
        {"Board (Intermediate)", "INTERMEDIATE RACE", "INTERMEDIATERACE", "Gerbil Groove", 0, 0, 1, 1, "levels\\level2",
         nullptr},
        {"Board (Dizzy)", "DIZZY RACE", "DIZZYRACE", "Dizzy!", 0, 1, 0, 1, "levels\\level3", "DizzyRace"},
        {"Board (Tower)", "TOWER RACE", "TOWERRACE", "Happy Rush", 1, 0.75f, 0, 1, "levels\\level4", "TowerRace"},
        {"Board (Up)", "UP RACE", "UPRACE", "Up Race", 1, 0, 1, 1, "levels\\levelup", "UpRace"},
        {"Board (Expert)", "EXPERT RACE", "EXPERTRACE", "Fight!", 1, 0, 0, 1, "levels\\level5", "ExpertRace"},
        {"Board (Odd)", "ODD RACE", "ODDRACE", "Ninja Whiskit", 1, 0.5f, 0, 1, "levels\\level6", "OddRace"},
        {"Board (Toob)", "TOOB RACE", "TOOBRACE", "Rodenthood", 0.5f, 0.5f, 1, 1, "levels\\level8", "ToobRace"},
        {"Board (Wobbly)", "WOBBLY RACE", "WOBBLYRACE", "Whiskit Chase", 0.62f, 0.84f, 0.3f, 1, "levels\\level7",
         "WobblyRace"},
        {"Board (Sky)", "SKY RACE", "SKYRACE", "Bucky Break", 0, 0.5f, 1, 1, "levels\\level9", "SkyRace"},
        {"Board (Master)", "MASTER RACE", "MASTERRACE", "Master Theme", 0.5f, 0.5f, 0.5f, 1, "levels\\level10",
         "MasterRace"},
    };
    WriteRaces();
    for (int race = 1; race <= RaceIdentity::kRaceCount; ++race) {
        SCOPED_TRACE(race);
        const auto& want = rows[race - 1];
        const RaceIdentity* row = RaceIdentity::Of(race);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->race, race);
        EXPECT_STREQ(row->raceKey, want.raceKey);
        EXPECT_STREQ(row->levelName, want.level);
        if (want.unlock) {
            EXPECT_STREQ(row->unlockName, want.unlock);
        } else {
            EXPECT_EQ(row->unlockName, nullptr);
        }

        // Create hands over a board that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<Board> made{RaceBoard::Create(&host, race)};
        EXPECT_STREQ(made->name, want.gadgetName);
        EXPECT_STREQ(made->titleText, want.title);
        EXPECT_STREQ(made->songName, want.song);
        EXPECT_EQ(made->raceColour.r, want.r);
        EXPECT_EQ(made->raceColour.g, want.g);
        EXPECT_EQ(made->raceColour.b, want.b);
        EXPECT_EQ(made->raceColour.a, want.a);
        // Each race's own times, found by its key.
        EXPECT_EQ(made->raceData.timeLimit, (60 + race) * 100);
    }
    std::unique_ptr<Board> warmUp{RaceBoard::Create(&host, 1)};
    EXPECT_NE(dynamic_cast<BoardLevel1*>(warmUp.get()), nullptr);
    // Numbers just outside 1 to 12 and a negative one: the identity lookup answers null, yet
    // Create still gives a board, the Warm-Up one.
    for (int outside : {0, 13, -1}) {
        EXPECT_EQ(RaceIdentity::Of(outside), nullptr);
        std::unique_ptr<Board> fallback{RaceBoard::Create(&host, outside)};
        EXPECT_STREQ(fallback->name, "Board (Warm-Up)") << outside;
    }
}

TEST_F(RaceBoardTest, ReachingARaceUnlocksItOutsidePracticeAndPipsqueak)
{
    WriteRaces();
    enum Mode { Tournament, Practice, TimeTrial, PartyRace };
    const struct {
        int difficulty;
        Mode mode;
        int race;
        bool unlocked;
    } cases[] = {
        {BoardHost::Normal, Tournament, 4, true},    {BoardHost::Frenzied, Tournament, 12, true},
        {BoardHost::Normal, TimeTrial, 7, true},     {BoardHost::Frenzied, TimeTrial, 4, true},
        {BoardHost::Normal, PartyRace, 9, true},     {BoardHost::Pipsqueak, Tournament, 4, false},
        {BoardHost::Pipsqueak, TimeTrial, 12, false}, {BoardHost::Normal, Practice, 4, false},
        {BoardHost::Frenzied, Practice, 11, false},  {BoardHost::Normal, Tournament, 1, false},
        {BoardHost::Normal, Tournament, 3, false},   {BoardHost::Frenzied, TimeTrial, 2, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case because the host is shared by all of them and a flag set by an
        // earlier board would stay set.
        std::fill(std::begin(host.raceUnlocked), std::end(host.raceUnlocked), false);
        host.difficulty = c.difficulty;
        host.practice = c.mode == Practice;
        // A party race counts as untimed as well, so it sets two host flags where a time trial
        // sets one. Neither keeps a race from being unlocked; practice and Pipsqueak do.
        host.untimed = c.mode == TimeTrial || c.mode == PartyRace;
        host.partyMode = c.mode == PartyRace;
        // The board itself is not looked at. Creating it is what sets the flag, with no Load
        // needed, so the host must be fully set up before this line. Race 4 sets flag 0 and race
        // 12 sets flag 8.
        std::unique_ptr<Board> made{RaceBoard::Create(&host, c.race)};
        // The flags are kept from race 4 on; races 1 to 3 are never locked and set none.
        for (int flag = 0; flag < BoardHost::kUnlockCount; ++flag)
            EXPECT_EQ(host.raceUnlocked[flag], c.unlocked && flag == c.race - RaceIdentity::kFirstUnlockableRace)
                << c.race << " " << c.difficulty << " mode " << c.mode << " flag " << flag;
    }

    // Each of races 4 to 12 sets its own flag, and a flag once set is never cleared.
    std::fill(std::begin(host.raceUnlocked), std::end(host.raceUnlocked), false);
    host.difficulty = BoardHost::Normal;
    host.practice = false;
    host.untimed = false;
    host.partyMode = false;
    // The flags are not cleared inside this loop, so they add up: after race 6, flags 0 to 2 are
    // set and the rest are not.
    for (int race = 4; race <= RaceIdentity::kRaceCount; ++race) {
        std::unique_ptr<Board> made{RaceBoard::Create(&host, race)};
        for (int flag = 0; flag < BoardHost::kUnlockCount; ++flag)
            EXPECT_EQ(host.raceUnlocked[flag], flag <= race - RaceIdentity::kFirstUnlockableRace) << race;
    }
    // Pipsqueak sets no flag, but it must not take one away either: flag 0, set by race 4 in the
    // loop, has to survive another board for race 4.
    host.difficulty = BoardHost::Pipsqueak;
    std::unique_ptr<Board> easy{RaceBoard::Create(&host, 4)};
    EXPECT_TRUE(host.raceUnlocked[0]);
}

TEST_F(RaceBoardTest, WarmUpLoadsItsLevelAndIsPlayable)
{
    WriteRaces();
    ASSERT_TRUE(content::WriteMeshWorld("levels/level1.meshworld", level));
    board.reset(RaceBoard::Create(&host, 1));
    board->Load();
    records[0].bonusTime = board->raceData.timeLimit;   // as the tournament hands it over
    ASSERT_NE(PlayerBall(), nullptr);
    EXPECT_EQ(PlayerBall()->position, Vector(0, 26, 0));
    Tick(30);
    // Race 1 has a limit of (60 + 1) * 100 = 6100, and after 30 ticks all of it is still there.
    EXPECT_EQ(records[0].bonusTime, 6100) << "the race time waits in the RACE TIME popup";
    EXPECT_EQ(board->popups.Count(), 1);
    EXPECT_NEAR(PlayerBall()->position.y, 26.0f, 2.0f) << "resting on the floor";
}

TEST_F(RaceBoardTest, MissingRaceDataCouldNotLoad)
{
    // The throw comes from Create, before any level is asked for, so no level file has to be
    // written.
    EXPECT_THROW(RaceBoard::Create(&host, 1), platform::ExitRequest);
    EXPECT_EQ(Headless().MessageBoxes().back().first, "COULD NOT LOAD");
}

TEST_F(RaceBoardTest, MissingLevelCouldNotLoad)
{
    WriteRaces();
    // With the race data in place Create succeeds, and the failure moves to Load. The message then
    // names the level as the identity row has it, with a backslash and no file ending.
    board.reset(RaceBoard::Create(&host, 4));
    EXPECT_THROW(board->Load(), platform::ExitRequest);
    EXPECT_EQ(Headless().MessageBoxes().back().first, "COULD NOT LOAD");
    EXPECT_EQ(Headless().MessageBoxes().back().second, "levels\\level3");
}

TEST_F(RaceBoardTest, ObstacleMarkersOfTheLaterRacesAreLeftAlone)
{
    // The binder keywords of races 2 to 12; a race without a board of its own keeps the generic
    // set-up and makes nothing of them.
    for (const char* keyword :
         {"BRIDGE1", "BRIDGE(NOCOLLIDE)", "TIPPER1", "WATERWHEEL", "SWIRL", "GLUEBIE1", "CATAPULT1", "MACE", "MACE",
          "DRAWBRIDGE", "WINDMILL", "TRAPDOOR1", "CHOMPER", "TURRET", "LIFTER2", "SPEEDCYLINDER", "TIMEBUTTON", "BONK",
          "FANUPSLOW", "SAWBLADE1", "JUDGE", "BELL", "SPINNY", "SAW", "SAW2", "FALLOUT1", "BLOCKDAWG1", "BLOCKDAWG3",
          "WOBBLY1", "WOBBLY7", "WAVY1", "POPCYLINDER5", "BBRIDGE1", "TarBubble1"})
        level.markers.push_back(content::MakeMarker(keyword, {50, 0, 50}, {0, 90, 0}));
    WriteRaces();
    for (int race = 1; race <= RaceIdentity::kRaceCount; ++race) {
        SCOPED_TRACE(race);
        std::string file = RaceIdentity::Of(race)->levelName;
        // The identity row writes its path with backslashes. They are turned into slashes so that
        // the file lands inside the levels folder, as in "levels/level3.meshworld" for race 4.
        std::replace(file.begin(), file.end(), '\\', '/');
        ASSERT_TRUE(content::WriteMeshWorld(file + ".meshworld", level));
        for (int difficulty : {BoardHost::Pipsqueak, BoardHost::Frenzied}) {
            host.difficulty = difficulty;
            board.reset(RaceBoard::Create(&host, race));
            // typeid on the object itself gives its real class, so a race with a board class of
            // its own is skipped, as it may well build something from these markers. Race 1 stays
            // in although it has its own class, because it has to leave them alone too.
            if (typeid(*board) != typeid(RaceBoard) && race != 1)
                continue;
            board->Load();
            EXPECT_EQ(board->attachedObjects.Count(), 0);
            EXPECT_EQ(board->colliders.Count(), 0);
            EXPECT_EQ(board->levelObjects.Count(), 0);
            ASSERT_NE(PlayerBall(), nullptr);
            Tick(30);
            // The ball still rests at its usual height, so the ignored markers left nothing behind
            // that moves it.
            EXPECT_NEAR(PlayerBall()->position.y, 26.0f, 2.0f);
            board.reset();
        }
    }
}
