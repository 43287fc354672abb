// The winner screen: its bonuses by difficulty and broken balls, counted into the score along
// its timeline, the ranking, the new-press rule, and what opening it settles (the tournament
// won, the mirror tournament, the save file).

#include "tests/shell/menus/MenuFixture.h"

#include <cstdint>
#include <vector>

#include "engine/core/HighScoreTable.h"
#include "game/board/Board.h"
#include "platform/files/Files.h"
#include "shell/app/Tournament.h"
#include "shell/screens/HighScoreEntry.h"
#include "shell/screens/HighScoreScreen.h"
#include "shell/screens/WinScreen.h"

namespace {

// Prepares the tournament and the first player's record before it builds the screen, because
// opening the screen already settles things: the opening test finds the tournament finished
// without a single update.
class WinScreenTest : public MenuFixture {
protected:
    WinScreen& Win(int difficulty, int brokenBalls, float score = 0.0f)
    {
        // A fresh tournament for each call keeps the finished state of an earlier round from
        // reaching the next one.
        delete game->tournament;
        game->tournament = new Tournament(game.get(), false);
        game->tournament->raceIndex = 12;
        game->difficulty = difficulty;
        game->playerRecords[0].brokenBalls = brokenBalls;
        game->playerRecords[0].score = score;
        return Add(new WinScreen(game.get(), nullptr));
    }

    // Updates until the timeline reaches at least mark; the number of updates it took.
    static int RunTo(WinScreen& win, int mark, int limit = 10000)
    {
        int updates = 0;
        // The limit ends the loop if the timeline stalls. Since tick may jump, it can end beyond
        // mark; a mark already reached returns 0.
        while (win.tick < mark && updates < limit) {
            win.Update();
            ++updates;
        }
        return updates;
    }
};

} // namespace

TEST_F(WinScreenTest, BonusesFollowTheDifficultyAndTheBrokenBalls)
{
    struct Case {
        int difficulty, broken;
        int super, survival;
    };
    // The survival bonus falls in equal steps to 0 at 20 broken balls: 7 on Normal leave 13 x
    // 1000, 19 on Pipsqueak leave 1 x 500. 35 gives 0 too, not a negative bonus.
    const Case cases[] = {
        {GameApp::Pipsqueak, 0, 50000, 10000},  {GameApp::Normal, 0, 100000, 20000},
        {GameApp::Frenzied, 0, 200000, 40000},  {GameApp::Normal, 7, 100000, 13000},
        {GameApp::Pipsqueak, 19, 50000, 500},   {GameApp::Frenzied, 20, 200000, 0},
        {GameApp::Normal, 35, 100000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinScreen::SuperBonusFor(c.difficulty), c.super) << c.difficulty;
        EXPECT_EQ(WinScreen::SurvivalBonusFor(c.difficulty, c.broken), c.survival) << c.difficulty << " " << c.broken;
    }
}

TEST_F(WinScreenTest, OpeningItWinsTheTournamentDeletesTheSaveAndUnlocksTheMirrorOffPipsqueak)
{
    for (int difficulty : {GameApp::Pipsqueak, GameApp::Normal, GameApp::Frenzied}) {
        // Cleared each round, or the unlock from Normal would still stand when Frenzied is
        // checked.
        game->mirrorUnlocked = false;
        // The save has to exist first, otherwise its absence below would prove nothing.
        platform::WriteWholeFile(Tournament::SaveFile, std::vector<uint8_t>(Tournament::SaveFileSize));
        WinScreen& win = Win(difficulty, 0);
        EXPECT_EQ(std::string(win.name), "Win");
        EXPECT_TRUE(game->tournament->finished);
        EXPECT_FALSE(platform::FileExists(Tournament::SaveFile)) << difficulty;
        EXPECT_EQ(game->mirrorUnlocked, difficulty != GameApp::Pipsqueak) << difficulty;
        EXPECT_TRUE(game->gadgetManager->focus == &win);
        win.Kill();
        Ticks(1);
    }
}

TEST_F(WinScreenTest, TheBonusesAreCountedIntoTheScoreAlongTheTimeline)
{
    // FRENZIED: 200000 points at 77 a tick take 2598 ticks, then the survival line comes 50
    // ticks later; 12 broken balls leave 8 x 1000, doubled, at 38 a tick.
    WinScreen& win = Win(GameApp::Frenzied, 12, 5000.0f);
    // The tick stays below 1 while the title slides, so this count measures the slide alone.
    const int slideIn = RunTo(win, 1);
    EXPECT_EQ(win.slide, 0);
    EXPECT_GT(slideIn, 50) << "the title slides in first";
    RunTo(win, WinScreen::SuperCounting);
    // The mark lies 50 before the survival line, which leaves the pause between them out of the
    // count. 2597 ticks at 77 give 199969; one more brings the last 31 points.
    const int counting = RunTo(win, WinScreen::SurvivalLine - 50);
    EXPECT_EQ(counting, 2598);
    EXPECT_EQ(win.superBonus, 0);
    EXPECT_FLOAT_EQ(game->playerRecords[0].score, 205000.0f);

    RunTo(win, WinScreen::SurvivalCounting);
    EXPECT_EQ(win.survivalBonus, 16000);
    const int survival = RunTo(win, WinScreen::SurvivalCounted);
    // The division gives 421 ticks, which count 15998 points; the added one carries the remaining
    // 2.
    EXPECT_EQ(survival, 16000 / 38 + 1);
    EXPECT_FLOAT_EQ(game->playerRecords[0].score, 221000.0f);

    RunTo(win, WinScreen::Ranking);
    // The 5000 points at the start are far below 200000, so this rank needs the counted bonuses.
    EXPECT_EQ(win.rank, 13) << "SMALL WONDER from 200000";
}

TEST_F(WinScreenTest, NoSurvivalBonusJumpsStraightToTheRanking)
{
    WinScreen& win = Win(GameApp::Normal, 20);
    // RunTo stops at the first tick past SurvivalCounting, so finding exactly SurvivalCounted
    // there shows the jump.
    RunTo(win, WinScreen::SurvivalCounting + 1);
    EXPECT_EQ(win.tick, WinScreen::SurvivalCounted) << "a bonus of 0 is passed at once";
}

TEST_F(WinScreenTest, AHeldPressWaitsForANewOneThenTheTableFollows)
{
    WinScreen& win = Win(GameApp::Normal, 0);
    // Setting slide and tick by hand puts the screen at its prompt without running the timeline.
    win.slide = 0;
    win.tick = WinScreen::Prompt;
    game->pressLatch[0] = GameApp::PressLatched;   // the keyboard held from before
    Input().SetKey(kActionKey, true);
    for (int i = 0; i < 5; ++i)
        win.Update();
    EXPECT_FALSE(win.leaving) << "a press already held does not count";
    Input().SetKey(kActionKey, false);
    Ticks(2);   // released: the latch runs out
    Input().SetKey(kActionKey, true);
    Ticks(1);
    EXPECT_TRUE(win.leaving);
    Input().SetKey(kActionKey, false);
    Ticks(120);
    // The screen may be freed by now, so the test asks the gadget list and leaves win alone.
    EXPECT_EQ(Listed<WinScreen>(), nullptr) << "the veil fades out and the screen goes (and is freed)";
}

TEST_F(WinScreenTest, TheHighScoreStepEntersAQualifyingScoreUnlessRolledBack)
{
    delete game->tournament;
    game->tournament = new Tournament(game.get(), false);
    struct Case {
        float score;
        bool rolledBack;
        bool entry;
    };
    for (const Case c : {Case{999999.0f, false, true}, Case{999999.0f, true, false}, Case{0.0f, false, false}}) {
        game->playerRecords[0].score = c.score;
        game->tournament->rolledBack = c.rolledBack;
        game->OpenHighScoreScreen(nullptr);
        // The step just opened is the newest gadget, hence last in the list. It is killed below so
        // that the next round finds its own.
        Gadget* last = static_cast<Gadget*>(game->gadgetManager->gadgets.Get(game->gadgetManager->gadgets.Count() - 1));
        EXPECT_EQ(dynamic_cast<HighScoreEntry*>(last) != nullptr, c.entry) << c.score << " " << c.rolledBack;
        EXPECT_EQ(dynamic_cast<HighScoreScreen*>(last) != nullptr, !c.entry) << c.score << " " << c.rolledBack;
        last->Kill();
        Ticks(1);
    }
}

// The winner's board hands over to the high-score step whatever the table holds: a score of a
// won tournament beats the entries of a short table and is entered; an empty table has no entry
// to beat, and the table follows.
TEST_F(WinScreenTest, TheWinnerReachesTheHighScoreStepOverAnEmptyOrShortTable)
{
    const struct {
        const char* what;
        int keep;   // entries of the default table kept
        // The order matters: the table is not restored between rounds, so each round can only cut
        // down what the one before left.
        bool entry;
    } cases[] = {{"short", 2, true}, {"empty", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(game->highScores->Save(GameApp::HighScoreFile));
        ASSERT_TRUE(platform::ReadWholeFile(GameApp::HighScoreFile, bytes, SIZE_MAX));
        // Records have a fixed size, so this cuts the file after whole entries; keeping 0 leaves
        // an empty file, which must still load.
        bytes.resize(size_t(c.keep) * HighScoreTable::RecordSize);
        ASSERT_TRUE(platform::WriteWholeFile(GameApp::HighScoreFile, bytes));
        ASSERT_TRUE(game->highScores->Load(GameApp::HighScoreFile));
        ASSERT_EQ(game->highScores->Count(), c.keep);

        // The screen holds on to no board beyond the round: it is killed, and the closing tick
        // runs, before this local goes out of scope.
        Board board(game.get());
        delete game->tournament;
        game->tournament = new Tournament(game.get(), false);
        game->tournament->raceIndex = 12;
        game->playerRecords[0].score = 250000.0f;
        WinScreen& win = Add(new WinScreen(game.get(), &board));
        win.slide = 0;
        win.tick = WinScreen::Prompt;
        // Starts as if the press had already been accepted, so no input is needed.
        win.leaving = true;
        // Updating only the screen, without a game tick, lets win.killed still be read after the
        // loop; 200 updates bound the fade.
        for (int i = 0; i < 200 && !win.killed; ++i)
            win.Update();
        ASSERT_TRUE(win.killed);
        EXPECT_EQ(Listed<HighScoreEntry>() != nullptr, c.entry);
        EXPECT_EQ(Listed<HighScoreScreen>() != nullptr, !c.entry);
        for (Gadget* shown : {static_cast<Gadget*>(Listed<HighScoreEntry>()), static_cast<Gadget*>(Listed<HighScoreScreen>())})
            if (shown)
                shown->Kill();
        Ticks(1);
    }
}
