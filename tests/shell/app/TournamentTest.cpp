/*
 * Checks the tournament's rules and its save file: the exact bytes written, which damaged files
 * are refused, how the time pool and bonus grow from race to race, and what a loss or the
 * tournament screen changes. The state is split between the Tournament and the game, which holds
 * the mirror flag, the difficulty and the player records, so the tests look at both. A test
 * usually makes a tournament with New, sets fields directly, and steps it with NextRace, whose
 * argument chooses between building the next board and opening the screen.
 */
#include "tests/support/SampleDataGameTest.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/board/Board.h"
#include "game/board/RaceData.h"
#include "game/courses/races/RaceIdentity.h"
#include "platform/files/Files.h"
#include "shell/app/Tournament.h"

namespace {

class TournamentTest : public SampleDataGameTest<DirectStartGame> {
protected:
    // Replaces the game's tournament, deleting the old one first, so a reference from an earlier
    // call must not be used after the next one. Only player 0 is left active. The new tournament
    // also resets the clock in the player records, so tests set their clock after this call.
    Tournament& New(int raceIndex = 0)
    {
        delete game->tournament;
        game->tournament = new Tournament(game.get(), false);
        game->tournament->raceIndex = raceIndex;
        for (int i = 0; i < GameApp::PlayerCount; ++i)
            game->playerRecords[i].inactive = i != 0;
        return *game->tournament;
    }

    // The screens listed by gadget name.
    int Listed(const char* name) const
    {
        int count = 0;
        // Counting instead of finding lets a test tell a screen opened twice from one opened once.
        for (int i = 0; i < game->gadgetManager->gadgets.Count(); ++i) {
            auto* gadget = static_cast<Gadget*>(game->gadgetManager->gadgets.Get(i));
            count += !gadget->killed && std::strcmp(gadget->name, name) == 0;
        }
        return count;
    }

    // Loads the race's data afresh, without the difficulty bonus, as the base to which the board's
    // adjusted copy is compared. Races count from 1.
    static RaceData Times(int race)
    {
        RaceData data;
        EXPECT_EQ(data.Load(RaceIdentity::Of(race)->raceKey), RaceData::Loaded);
        return data;
    }

    std::vector<uint8_t> SavedBytes()
    {
        std::vector<uint8_t> bytes;
        platform::ReadWholeFile(Tournament::SaveFile, bytes, SIZE_MAX);
        return bytes;
    }

    // Copies the bytes because fields such as the difficulty at offset 135 are not aligned for an
    // int. The caller makes sure that four bytes follow the offset.
    static int32_t IntAt(const std::vector<uint8_t>& bytes, size_t at)
    {
        int32_t value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    }
};

// A tournament with every saved field set to something of its own.
void FillSavedFields(Tournament& t, GameApp& game)
{
    t.raceIndex = 7;
    // This value and the score below are exact in binary, so they can be compared for equality
    // after the round trip.
    t.timeBonus = 3500.5f;
    for (int i = 0; i < Tournament::RecordCount; ++i) {
        // Every record gets its own value, so a shifted or swapped one shows: race 1 has 10037 and
        // 497, race 2 has 10074 and 997.
        t.raceStartTime[i] = 10000 + 37 * i;
        t.raceStartScore[i] = 500 * i - 3;
    }
    t.stripScroll = 612;
    // Neighbouring flags differ, so two of them swapped in the file would be noticed.
    t.rolledBack = true;
    t.lost = false;
    game.mirrorMode = true;
    game.difficulty = GameApp::Frenzied;
    game.playerRecords[0].clock = 4321;
    game.playerRecords[0].score = 12345.75f;
    game.playerRecords[0].brokenBalls = 6;
}

}  // namespace

TEST_F(TournamentTest, SaveThenLoadRestoresEveryFieldFromA151ByteFile)
{
    Tournament& saved = New();
    FillSavedFields(saved, *game);
    ASSERT_TRUE(saved.Save(Tournament::SaveFile));
    const std::vector<uint8_t> bytes = SavedBytes();
    // The layout has no padding: race index at 0, bonus at 4, fifteen start times at 8, fifteen
    // start scores at 68, strip scroll at 128, three flag bytes from 132, then difficulty at 135,
    // clock at 139, score at 143 and broken balls at 147. That is 8 + 60 + 60 + 4 + 3 + 16 = 151
    // bytes.
    ASSERT_EQ(bytes.size(), 151u);
    EXPECT_EQ(IntAt(bytes, 0), 7);
    EXPECT_EQ(IntAt(bytes, 8), 10000 + 37) << "the records start with race 1";
    EXPECT_EQ(IntAt(bytes, 68), 500 - 3);
    EXPECT_EQ(IntAt(bytes, 128), 612);
    EXPECT_EQ(bytes[132], 1);
    EXPECT_EQ(bytes[133], 0);
    EXPECT_EQ(bytes[134], 1);
    EXPECT_EQ(IntAt(bytes, 135), GameApp::Frenzied);
    EXPECT_EQ(IntAt(bytes, 139), 4321);
    EXPECT_EQ(IntAt(bytes, 147), 6);

    // These values live in the game and not in the tournament, so they are changed here; otherwise
    // a load that forgot them would still pass.
    game->mirrorMode = false;
    game->difficulty = GameApp::Normal;
    game->playerRecords[0].clock = 0;
    game->playerRecords[0].score = 0;
    game->playerRecords[0].brokenBalls = 0;
    Tournament& loaded = New();
    ASSERT_TRUE(loaded.Load(Tournament::SaveFile));
    EXPECT_EQ(loaded.raceIndex, 7);
    EXPECT_EQ(loaded.timeBonus, 3500.5f);
    for (int i = 1; i < Tournament::RecordCount; ++i) {
        EXPECT_EQ(loaded.raceStartTime[i], 10000 + 37 * i);
        EXPECT_EQ(loaded.raceStartScore[i], 500 * i - 3);
    }
    EXPECT_EQ(loaded.raceStartTime[0], 0) << "race 0's record is not saved";
    EXPECT_EQ(loaded.stripScroll, 612);
    EXPECT_TRUE(loaded.rolledBack);
    EXPECT_FALSE(loaded.lost);
    EXPECT_TRUE(game->mirrorMode);
    EXPECT_EQ(game->difficulty, GameApp::Frenzied);
    EXPECT_EQ(game->playerRecords[0].clock, 4321);
    EXPECT_EQ(game->playerRecords[0].score, 12345.75f);
    EXPECT_EQ(game->playerRecords[0].brokenBalls, 6);
    // Encoding the loaded tournament again compares all the saved fields at once, byte for byte.
    EXPECT_EQ(loaded.Encode(), bytes);
    game->Update();
    EXPECT_EQ(Listed("Tourney Menu"), 1) << "the tournament screen opens on the loaded tournament";
}

// A refused file must change nothing. Every case damages a copy of one good save in a single
// place, so the refusal can only come from that place.
TEST_F(TournamentTest, DamagedShortLongAndOutOfRangeFilesAreRefused)
{
    Tournament& saved = New();
    FillSavedFields(saved, *game);
    const std::vector<uint8_t> good = saved.Encode();
    auto putInt = [](std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    auto putFloat = [](std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Offsets follow the saved layout, where the record of race n lies at 8 or 68 plus 4 * (n -
    // 1); race 3's score is at 76. The score of 3e9 is finite but above 2147483647, the largest
    // 32-bit int, and race start scores are kept as ints. The 2e9 would fit an int and is refused
    // all the same, so the limit is tighter than the type.
    const Case cases[] = {
        {"short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"race 13", [&](std::vector<uint8_t>& b) { putInt(b, 0, 13); }},
        {"race 12: no race follows it", [&](std::vector<uint8_t>& b) { putInt(b, 0, 12); }},
        {"race -1", [&](std::vector<uint8_t>& b) { putInt(b, 0, -1); }},
        {"difficulty 3", [&](std::vector<uint8_t>& b) { putInt(b, 135, 3); }},
        {"difficulty -1", [&](std::vector<uint8_t>& b) { putInt(b, 135, -1); }},
        {"rolled back 2", [](std::vector<uint8_t>& b) { b[132] = 2; }},
        {"lost 255", [](std::vector<uint8_t>& b) { b[133] = 255; }},
        {"mirror 7", [](std::vector<uint8_t>& b) { b[134] = 7; }},
        {"bonus NaN", [&](std::vector<uint8_t>& b) { putFloat(b, 4, std::numeric_limits<float>::quiet_NaN()); }},
        {"score infinite", [&](std::vector<uint8_t>& b) { putFloat(b, 143, std::numeric_limits<float>::infinity()); }},
        {"score 3e9", [&](std::vector<uint8_t>& b) { putFloat(b, 143, 3e9f); }},
        {"score negative", [&](std::vector<uint8_t>& b) { putFloat(b, 143, -1.0f); }},
        {"bonus 3e38", [&](std::vector<uint8_t>& b) { putFloat(b, 4, 3e38f); }},
        {"bonus negative", [&](std::vector<uint8_t>& b) { putFloat(b, 4, -500.0f); }},
        {"strip scroll INT_MIN", [&](std::vector<uint8_t>& b) { putInt(b, 128, std::numeric_limits<int32_t>::min()); }},
        {"strip scroll past the last race", [&](std::vector<uint8_t>& b) { putInt(b, 128, 13 * 155); }},
        {"clock INT_MAX", [&](std::vector<uint8_t>& b) { putInt(b, 139, std::numeric_limits<int32_t>::max()); }},
        {"clock negative", [&](std::vector<uint8_t>& b) { putInt(b, 139, -1); }},
        {"broken balls INT_MAX", [&](std::vector<uint8_t>& b) { putInt(b, 147, std::numeric_limits<int32_t>::max()); }},
        {"broken balls negative", [&](std::vector<uint8_t>& b) { putInt(b, 147, -5); }},
        {"race 15's clock INT_MIN", [&](std::vector<uint8_t>& b) { putInt(b, 8 + 14 * 4, std::numeric_limits<int32_t>::min()); }},
        {"race 3's score 2e9", [&](std::vector<uint8_t>& b) { putInt(b, 68 + 2 * 4, 2000000000); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        ASSERT_TRUE(platform::WriteWholeFile(Tournament::SaveFile, bytes));
        // The good file holds Frenzied, mirrored and a clock of 4321. Starting from other values
        // shows whether a refused load let any of them through before it failed.
        game->difficulty = GameApp::Normal;
        game->mirrorMode = false;
        game->playerRecords[0].clock = 99;
        Tournament& t = New();
        EXPECT_FALSE(t.Load(Tournament::SaveFile)) << c.what;
        EXPECT_EQ(t.raceIndex, 0) << c.what;
        EXPECT_EQ(t.timeBonus, 0.0f) << c.what;
        EXPECT_EQ(t.stripScroll, 0) << c.what;
        EXPECT_EQ(game->difficulty, GameApp::Normal) << c.what;
        EXPECT_FALSE(game->mirrorMode) << c.what;
        EXPECT_EQ(game->playerRecords[0].clock, 0) << c.what << ": only the new tournament's reset";
    }
    EXPECT_FALSE(New().Load("DATA\\MISSING.SAV"));
    // A loaded tournament opens its screen by the next update, so one update is enough to show
    // that none was opened.
    game->Update();
    EXPECT_EQ(Listed("Tourney Menu"), 0) << "no screen opens on a refused file";

    // What a tournament itself writes at its edges is read: before race 12, lost at race 1, the
    // strip a little above its first row.
    std::vector<uint8_t> edges = good;
    putInt(edges, 0, 11);
    putInt(edges, 128, -2);
    putFloat(edges, 4, 0.0f);
    putInt(edges, 139, 0);
    Tournament& last = New();
    EXPECT_TRUE(last.Decode(edges));
    EXPECT_EQ(last.raceIndex, 11);
    // Lose steps the index back by one, so a loss at race 1 is saved as index 0 with the lost flag
    // set, and that must load.
    putInt(edges, 0, 0);
    edges[133] = 1;
    // This New deletes the tournament that the reference above stands for; it is not used again.
    EXPECT_TRUE(New().Decode(edges));
}

TEST_F(TournamentTest, AFailedSaveKeepsThePreviousFileAndSaysSoInItsAnswer)
{
    Tournament& t = New();
    FillSavedFields(t, *game);
    ASSERT_TRUE(t.Save(Tournament::SaveFile));
    const std::vector<uint8_t> before = SavedBytes();
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(platform::CreateFolders("DATA\\BLOCKED.SAV"));
    EXPECT_FALSE(t.Save("DATA\\BLOCKED.SAV"));
    // Here the folder is missing, and saving does not create it.
    EXPECT_FALSE(t.Save("NOFOLDER\\TOURNAMENT.SAV"));
    EXPECT_TRUE(system->MessageBoxes().empty()) << "the caller tells the player";
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(TournamentTest, TheTimePoolAndBonusFollowTheDifficultyAndTheRace)
{
    struct Case {
        int difficulty;
        int bonus;   // added to every race's time, and to the bonus with every race
    };
    for (const Case c : {Case{GameApp::Pipsqueak, 1000}, Case{GameApp::Normal, 500}, Case{GameApp::Frenzied, 0}}) {
        SCOPED_TRACE(c.difficulty);
        game->difficulty = c.difficulty;
        Tournament& t = New();
        // Set after New, which resets the clock, and before the race, so that the value can be
        // found again in the race's start record.
        game->playerRecords[0].clock = 777;
        t.NextRace(false);
        const RaceData first = Times(1);
        ASSERT_NE(t.board, nullptr);
        EXPECT_EQ(t.raceIndex, 1);
        EXPECT_EQ(game->playerRecords[0].clock, first.timeLimit + c.bonus) << "races 1 and 2 start on their own time";
        EXPECT_EQ(game->playerRecords[0].bonusTime, 0);
        EXPECT_EQ(t.board->raceData.par, first.par + c.bonus);
        EXPECT_EQ(t.board->raceData.weaselTime, first.weaselTime + c.bonus);
        EXPECT_EQ(t.raceStartTime[1], 777) << "the clock as the race was reached";

        t.NextRace(false);
        const RaceData second = Times(2);
        // The bonus does not add up over the first two races: on Normal it is 500 in race 1, 500
        // again in race 2, and 1000 in race 3.
        EXPECT_EQ(t.timeBonus, float(c.bonus)) << "the bonus starts again at race 2";
        EXPECT_EQ(game->playerRecords[0].clock, second.timeLimit + c.bonus);
        EXPECT_EQ(t.board->raceData.par, second.par + c.bonus);

        game->playerRecords[0].clock = 1234;   // what is left of race 2
        t.NextRace(false);
        const RaceData third = Times(3);
        EXPECT_EQ(game->playerRecords[0].clock, 1234) << "from race 3 on the time pool carries over";
        // The new race's time is held apart from the pool, and it gets the difficulty's share
        // once, not the bonus gathered so far.
        EXPECT_EQ(game->playerRecords[0].bonusTime, third.timeLimit + c.bonus);
        // Par and weasel time do take the gathered bonus, because the pool also carries over: by
        // race 3 it is 2000 on Pipsqueak, 1000 on Normal and 0 on Frenzied.
        EXPECT_EQ(t.board->raceData.par, third.par + 2 * c.bonus);
        EXPECT_EQ(t.board->raceData.weaselTime, third.weaselTime + 2 * c.bonus);
        // Race 3 has been reached, so two races are behind the player.
        EXPECT_EQ(game->playerRecords[0].racesFinished, 2);
        EXPECT_STREQ(game->playerRecords[0].nemesis.Text(), "INTERMEDIATE RACE");
        // New made record 3 inactive, so this shows that the time is not given to active players
        // alone.
        EXPECT_EQ(game->playerRecords[3].bonusTime, third.timeLimit + c.bonus) << "every record, active or not";
    }
}

TEST_F(TournamentTest, PracticeAndUntimedRacesStartOnZeroAndRace13BuildsNothing)
{
    for (bool practice : {true, false}) {
        // Race 5 comes next, well past race 2, where a timed tournament would carry the 500 on the
        // clock over instead of clearing it.
        Tournament& t = New(4);
        t.practice = practice;
        t.untimed = !practice;
        game->playerRecords[0].clock = 500;
        game->playerRecords[0].bonusTime = 500;
        t.NextRace(false);
        ASSERT_NE(t.board, nullptr);
        EXPECT_EQ(t.raceIndex, 5);
        EXPECT_EQ(game->playerRecords[0].clock, 0);
        EXPECT_EQ(game->playerRecords[0].bonusTime, 0);
        EXPECT_EQ(game->practice, practice) << "the board reads the mode";
        EXPECT_EQ(game->untimed, !practice);
        EXPECT_EQ(t.timeBonus, practice ? 500.0f : 0.0f) << "the difficulty bonus counts unless untimed";
    }
    // The index still steps from 12 to 13 although no board follows. This is why a save standing
    // at race 12 is refused.
    Tournament& last = New(12);
    last.NextRace(false);
    EXPECT_EQ(last.raceIndex, 13);
    EXPECT_EQ(last.board, nullptr);
}

// The tournament and the boards share one mode: a loss, or its roll back, reaches the game at once.
TEST_F(TournamentTest, ALossIsTheGamesLossAtOnce)
{
    Tournament& t = New(5);
    // The index goes back from 5 to 4, so the next step leads to race 5 again.
    t.Lose();
    EXPECT_TRUE(t.lost);
    EXPECT_EQ(t.raceIndex, 4);
    EXPECT_TRUE(game->tournamentLost) << "no board has to be built to pass it on";
    EXPECT_EQ(game->raceIndex, 4);
    t.lost = false;
    EXPECT_FALSE(game->tournamentLost);
    t.lost = true;
    // Replacing the tournament is enough to clear the loss, even though the old one still had it
    // set.
    New();
    EXPECT_FALSE(game->tournamentLost) << "a new tournament starts unlost";
}

TEST_F(TournamentTest, ShowingTheScreenRecordsTheRaceStartAndKillsTheBoard)
{
    Tournament& t = New();
    t.NextRace(false);
    // Kept because the tournament lets go of its board below. It is read only before the next
    // update.
    Board* board = t.board;
    game->playerRecords[0].clock = 3210;
    // The fraction is dropped and not rounded in the start record: 654.9 becomes 654.
    game->playerRecords[0].score = 654.9f;
    t.NextRace(true);
    EXPECT_TRUE(board->killed);
    EXPECT_EQ(t.board, nullptr);
    EXPECT_EQ(t.raceIndex, 1) << "the screen comes before the next race";
    EXPECT_EQ(t.raceStartTime[1], 3210);
    EXPECT_EQ(t.raceStartScore[1], 654);
    game->Update();
    EXPECT_EQ(Listed("Tourney Menu"), 1);
}
