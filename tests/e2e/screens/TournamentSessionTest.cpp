// A tournament in the game, every screen between the races driven by key presses: a won
// race and its result panel, the tournament screen with the race done, a time-out through game
// over and the high-score entry to the lost screen and its roll back; and the final race through
// the winner screen and the final ranking, after which the tournament is gone for good.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"

namespace {

using e2e::At;
using e2e::Press;

// Past the loading prompt, LET'S PLAY! and TOURNAMENT; the script goes on from there.
const std::string kToTournament = e2e::kPastLoading + Press("RETURN", 1, 1500) + Press("RETURN");

e2e::Session RunTournament(const std::string& name, const std::string& script, e2e::SessionOptions options = {})
{
    options.video = "offscreen";
    return e2e::RunScripted(name, kToTournament + script + "+100 quit\n", options);
}

// A file of the game's DATA folder, in the player's folders; empty when missing.
std::string DataFile(const e2e::Session& session, const char* file)
{
    return e2e::ReadFile(e2e::PlayerDataFolder(session.dir) / file);
}


// A saved NORMAL tournament before the Master race.
std::string BeforeTheFinal()
{
    std::string bytes(151, '\0');
    const int32_t raceIndex = 11, difficulty = 1, clock = 4000;
    std::memcpy(bytes.data(), &raceIndex, 4);
    std::memcpy(bytes.data() + 135, &difficulty, 4);
    std::memcpy(bytes.data() + 139, &clock, 4);
    return bytes;
}

bool Shows(const e2e::Screen& screen, float x, float y, const e2e::Rgb& colour, int tolerance = 30)
{
    return e2e::Near(screen.At(x, y), colour, tolerance);
}

// The tournament screen's yellow band at the right edge.
bool TourneyScreen(const e2e::Screen& screen) { return Shows(screen, 790, 200, e2e::Rgb{255, 255, 90}, 70); }

// How many pixels of an area (logical units) pass a test.
template <class Test>
int Count(const e2e::Screen& screen, const e2e::Area& area, Test test)
{
    int count = 0;
    for (float y = area.y; y < area.y + area.height; y += 1.0f / screen.scale)
        for (float x = area.x; x < area.x + area.width; x += 1.0f / screen.scale)
            count += test(screen.At(x, y));
    return count;
}

bool White(const e2e::Rgb& c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool Green(const e2e::Rgb& c) { return c.g > 200 && c.r < 120 && c.b < 120; }
// The tan of the rank picture's rodent, nowhere else on the screen.
bool Tan(const e2e::Rgb& c) { return c.r > 150 && c.g > 120 && c.b < 150 && c.r > c.b + 50; }

// The winner screen over the race: the blue veil, the yellow band across the top with
// TOURNAMENT WINNER! in white, and the congratulations and the score below it.
void ExpectWinnerScreen(const e2e::Screen& screen)
{
    EXPECT_TRUE(Shows(screen, 50, 300, e2e::Rgb{38, 38, 236}, 30)) << "the blue veil";
    EXPECT_TRUE(Shows(screen, 20, 125, e2e::Rgb{201, 201, 59}, 30)) << "the band's left end";
    EXPECT_TRUE(Shows(screen, 780, 125, e2e::Rgb{201, 201, 59}, 30)) << "the band's right end";
    EXPECT_GT(Count(screen, {250, 100, 300, 45}, White), 1000) << "TOURNAMENT WINNER!";
    EXPECT_GT(Count(screen, {170, 230, 460, 70}, White), 2000) << "YOU HAVE BEATEN THE TUMBLEWICK TOURNAMENT!";
}

}  // namespace

TEST(TournamentSession, AWonRaceATimeOutTheHighScoreEntryAndARollBack)
{
    const e2e::Session s = RunTournament("tournament-run",
                               Press("DOWN", 1, 800) + Press("RETURN", 1, 300) + "+1500 screenshot first.png\n" +
                               Press("RETURN") + "+7000 goal\n+6500 screenshot complete.png\n" + Press("RETURN") +
                               Press("RETURN", 1, 1500) + "+3000 screenshot next.png\n" + Press("RETURN") + "+7000 timeout\n" +
                               "+5000 screenshot gameover.png\n" + Press("RETURN") + "+1500 screenshot entry.png\n" +
                               Press("A") + Press("B") + Press("C") + Press("RETURN", 1, 300) +
                               "+1500 screenshot table.png\n" + Press("RETURN") + "+1500 screenshot lost.png\n" +
                               Press("DOWN") + Press("RETURN") + "+500 screenshot question.png\n" + Press("Y") +
                               "+1500 screenshot rolled.png\n");
    ASSERT_EQ(s.exitCode, 0) << s.log << s.err;

    EXPECT_TRUE(TourneyScreen(e2e::LoadShot(s, "first.png")));
    EXPECT_FALSE(TourneyScreen(e2e::LoadShot(s, "complete.png"))) << "the result panel over the race";
    const e2e::Screen next = e2e::LoadShot(s, "next.png");
    EXPECT_TRUE(TourneyScreen(next));
    EXPECT_TRUE(Shows(next, 230, 85, e2e::Rgb{255, 204, 26}, 60)) << "the done burst over the first race";
    EXPECT_FALSE(TourneyScreen(e2e::LoadShot(s, "gameover.png")));
    EXPECT_FALSE(TourneyScreen(e2e::LoadShot(s, "entry.png")));
    EXPECT_NE(DataFile(s, "HS.CFG").find("ABC"), std::string::npos) << "the typed name is in the table's file";
    EXPECT_TRUE(TourneyScreen(e2e::LoadShot(s, "lost.png")));
    EXPECT_TRUE(e2e::DialogShown(e2e::LoadShot(s, "question.png"))) << "REALLY ROLL BACK?";
    EXPECT_TRUE(TourneyScreen(e2e::LoadShot(s, "rolled.png")));

    const std::string saved = DataFile(s, "TOURNAMENT.SAV");
    ASSERT_EQ(saved.size(), 151u);
    EXPECT_EQ(At<int32_t>(saved, 0), 1) << "lost at race 2, rolled back to play it again";
    EXPECT_EQ(saved[132], 1) << "rolled back";
    EXPECT_EQ(saved[133], 0) << "no longer lost";
    EXPECT_EQ(At<int32_t>(saved, 139), At<int32_t>(saved, 8)) << "the clock race 1 ended on";
    EXPECT_GT(At<int32_t>(saved, 139), 0);
    EXPECT_EQ(At<float>(saved, 143), 0.0f) << "the score after a roll back";
}

TEST(TournamentSession, TheFinalRaceOpensTheWinnerScreenAndTheTournamentDoesNotComeBack)
{
    e2e::SessionOptions options;
    options.playerData["TOURNAMENT.SAV"] = BeforeTheFinal();
    const e2e::Session s = RunTournament("tournament-final",
                               Press("Y", 1, 500) + "+1500 screenshot master.png\n" + Press("RETURN") +
                               "+7000 goal\n+6500 screenshot complete.png\n" + Press("RETURN") +
                               Press("RETURN", 1, 1500) + "+2500 screenshot winner.png\n+6000 screenshot super.png\n" +
                               "+12500 screenshot survival.png\n+10000 screenshot ranking.png\n" + Press("RETURN") +
                               "+2000 screenshot entry.png\n" + Press("W") + Press("I") + Press("N") +
                               Press("RETURN", 1, 300) + Press("RETURN", 1, 1500) + "+1500 screenshot final.png\n" +
                               Press("RETURN") + "+1500 screenshot main.png\n",
                               options);
    ASSERT_EQ(s.exitCode, 0) << s.log << s.err;
    EXPECT_TRUE(TourneyScreen(e2e::LoadShot(s, "master.png")));
    for (const char* shot : {"winner.png", "super.png", "survival.png", "ranking.png"}) {
        SCOPED_TRACE(shot);
        const e2e::Screen screen = e2e::LoadShot(s, shot);
        EXPECT_FALSE(TourneyScreen(screen));
        ExpectWinnerScreen(screen);
    }
    const e2e::Screen winner = e2e::LoadShot(s, "winner.png");
    EXPECT_EQ(Count(winner, {300, 405, 450, 70}, White), 0) << "no bonus lines yet";
    const e2e::Screen super = e2e::LoadShot(s, "super.png");
    EXPECT_GT(Count(super, {300, 405, 250, 35}, White), 500) << "SUPER BONUS:";
    EXPECT_GT(Count(super, {560, 405, 150, 35}, Green), 300) << "the super bonus still counting";
    const e2e::Screen survival = e2e::LoadShot(s, "survival.png");
    EXPECT_GT(Count(survival, {250, 440, 300, 35}, White), 500) << "SURVIVAL BONUS:";
    EXPECT_GT(Count(survival, {500, 490, 220, 45}, White), 300) << "the broken balls and the bonus formula";
    const e2e::Screen ranking = e2e::LoadShot(s, "ranking.png");
    EXPECT_TRUE(Shows(ranking, 50, 560, e2e::Rgb{152, 152, 253}, 20)) << "the ranking band";
    EXPECT_TRUE(Shows(ranking, 495, 320, e2e::Rgb{229, 229, 255}, 20)) << "the light square around the picture";
    const int pictureTan = Count(ranking, {500, 325, 256, 256}, Tan);
    EXPECT_GT(pictureTan, 2000) << "the rank picture";
    // The race behind the veil may hold a few pixels of the same colour.
    EXPECT_LT(Count(ranking, {0, 200, 480, 400}, Tan) * 8, pictureTan) << "the picture is on the right";
    EXPECT_GT(Count(ranking, {200, 430, 260, 35}, White), 500) << "FINAL RANKING:";
    EXPECT_EQ(Count(ranking, {300, 405, 450, 25}, Green), 0) << "the bonus lines are gone";
    EXPECT_NE(DataFile(s, "HS.CFG").find("WIN"), std::string::npos);
    EXPECT_TRUE(TourneyScreen(e2e::LoadShot(s, "final.png"))) << "the final ranking";
    EXPECT_FALSE(TourneyScreen(e2e::LoadShot(s, "main.png")));
    EXPECT_TRUE(DataFile(s, "TOURNAMENT.SAV").empty()) << "the won tournament's save is gone";
    const std::string& settings = s.settings.begin()->second;
    EXPECT_NE(settings.find("binary 01 MirrorTournament"), std::string::npos) << settings;

    // Started again, TOURNAMENT asks nothing and goes straight to the difficulty menu.
    options.playerData.clear();
    options.restart = true;
    const e2e::Session again = RunTournament("tournament-final", "+800 screenshot again.png\n", options);
    ASSERT_EQ(again.exitCode, 0) << again.log << again.err;
    const e2e::Screen shot = e2e::LoadShot(again, "again.png");
    EXPECT_FALSE(e2e::DialogShown(shot)) << "no continue question";
    EXPECT_TRUE(e2e::ChooserShown(shot));
}
