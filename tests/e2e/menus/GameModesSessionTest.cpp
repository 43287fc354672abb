// The game on SDL's offscreen driver, driven through its menus by key presses: a practice
// race with its pause menu, time trials against the ghost, the party race, tournaments at each
// difficulty, the saved tournament and an arena fight.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"

namespace {

using e2e::Press;

// Past the loading prompt, LET'S PLAY! on the main menu opens the game menu; the script goes on
// from there. With debugLines, the game's debug channel is collected there.
e2e::Session RunFromGameMenu(const std::string& name, const std::string& script, const e2e::SessionOptions& extra = {},
                             std::vector<std::string>* debugLines = nullptr)
{
    // Taken as a copy because extra is const. The video driver is set after the copy, so whatever
    // a caller put there is replaced.
    e2e::SessionOptions options = extra;
    options.video = "offscreen";
    // The fragments are joined as plain text, so a script must end with a newline or the closing
    // quit would run into its last step. Each +n counts from the step before; the quit comes 100
    // ms after the script's last one, so a script that needs its final screen to settle must wait
    // for it itself.
    const std::string steps = e2e::kPastLoading + Press("RETURN", 1, 1500) + script + "+100 quit\n";
    if (debugLines)
        return e2e::RunWithDebugChannel(name, steps, options, *debugLines);
    return e2e::RunScripted(name, steps, options);
}

// The debug lines that contain text, in order.
std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

// The saved tournament's bytes as the game left them in the player's DATA folder; empty when
// there is none.
std::string SaveFile(const e2e::Session& session)
{
    return e2e::ReadFile(e2e::PlayerDataFolder(session.dir) / "TOURNAMENT.SAV");
}

// Reads four bytes in the host's byte order, through memcpy because the offsets used here, such as
// 135, need not be aligned. Bytes too short for the read give 0, the same as a stored 0, so check
// the size first wherever 0 is the expected value.
int32_t IntAt(const std::string& bytes, size_t at)
{
    int32_t value = 0;
    if (bytes.size() >= at + 4)
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// A saved tournament before race `next` (1-12) at a difficulty, mirrored or not.
std::string SavedTournament(int raceIndex, int difficulty, bool mirrored)
{
    // The save is 151 bytes: the race index at 0, the mirrored flag at 134, the difficulty at 135
    // and the clock at 139, with the rest left zero. The index goes in unchanged and counts from
    // 0, as a tournament on its first race is expected to hold 0; 3 therefore means the fourth
    // race.
    std::string bytes(151, '\0');
    std::memcpy(bytes.data(), &raceIndex, 4);
    bytes[134] = mirrored ? 1 : 0;
    std::memcpy(bytes.data() + 135, &difficulty, 4);
    const int clock = 4000;
    std::memcpy(bytes.data() + 139, &clock, 4);
    return bytes;
}

}  // namespace

// One session walks the whole practice flow and the checks then compare its screenshots. In the
// pause menu RETURN alone resumes, one DOWN restarts and three DOWN quit, so a change in the order
// of its items breaks the script. In the chooser, three DOWN reach a locked race, the second
// RETURN closes its message, and two UP lead to the race that is played.
TEST(GameModesSession, APracticeRacePausesResumesRestartsAndQuitsToItsChooser)
{
    const e2e::Session s = RunFromGameMenu("menus-practice",
                               Press("DOWN", 2) + Press("RETURN") +
                               "+800 screenshot chooser.png\n" +
                               Press("DOWN", 3) + Press("RETURN") +
                               "+500 screenshot locked.png\n" +
                               Press("RETURN") + "+300 screenshot unlocked.png\n" +
                               Press("UP", 2) + Press("RETURN") +
                               "+1500 keydown UP\n+800 keyup UP\n" +
                               "+200 screenshot race.png\n" + Press("ESCAPE") +
                               "+2500 screenshot pause.png\n+1000 screenshot pause-later.png\n" +
                               Press("RETURN") + "+1000 screenshot resumed.png\n" +
                               Press("ESCAPE") + Press("DOWN") + Press("RETURN") +
                               "+100 screenshot restarted.png\n" +
                               Press("ESCAPE", 1, 1500) + Press("DOWN", 3) + Press("RETURN") +
                               "+1500 screenshot back.png\n");
    // Asserted before any screenshot is loaded, so that a failed run ends here with its log
    // instead of in a string of missing pictures.
    ASSERT_EQ(s.exitCode, 0) << s.log << s.err;

    const e2e::Screen chooser = e2e::LoadShot(s, "chooser.png");
    EXPECT_TRUE(e2e::ChooserShown(chooser));
    EXPECT_TRUE(e2e::DialogShown(e2e::LoadShot(s, "locked.png"))) << "a locked race shows its message";
    EXPECT_FALSE(e2e::DialogShown(e2e::LoadShot(s, "unlocked.png")));

    const e2e::Screen race = e2e::LoadShot(s, "race.png");
    EXPECT_FALSE(e2e::ChooserShown(race));
    // HighlightMiddle gives -1 when it finds no highlighted item, so below zero means no menu and
    // above zero means one is up.
    EXPECT_LT(e2e::HighlightMiddle(race), 0.0f) << "no menu over the race";
    const e2e::Screen pause = e2e::LoadShot(s, "pause.png");
    EXPECT_GT(e2e::HighlightMiddle(pause), 0.0f) << "the pause menu";
    // The camera eases onto its target on every frame drawn; once it has settled, nothing moves.
    EXPECT_EQ(e2e::DifferingPixels(pause, e2e::LoadShot(s, "pause-later.png")), 0) << "nothing moves while paused";
    const e2e::Screen resumed = e2e::LoadShot(s, "resumed.png");
    EXPECT_LT(e2e::HighlightMiddle(resumed), 0.0f);
    EXPECT_GT(e2e::DifferingPixels(pause, resumed), 100) << "the clock runs on";
    // DarkPixels samples one point per logical unit, 400 x 300 = 120000 here, so 1200 is one
    // percent of the area. The shot must come right after the restart, 100 ms in the script, or
    // the veil may already have lifted.
    EXPECT_LT(e2e::DarkPixels(e2e::LoadShot(s, "restarted.png"), {200, 150, 400, 300}), 1200)
        << "a restarted race begins under its white veil";
    // The counterpart of the check before: the same area and limit on a running race. Without it,
    // a course with no dark colours would pass as veiled.
    EXPECT_GT(e2e::DarkPixels(resumed, {200, 150, 400, 300}), 1200) << "the course shows through once it has lifted";
    EXPECT_TRUE(e2e::ChooserShown(e2e::LoadShot(s, "back.png"))) << "QUIT goes back to the practice chooser";
}

TEST(GameModesSession, ATimeTrialRacesTheGhostOfTheLastFinishedRunOnItsRace)
{
    // GO comes some 4.5 s after a board starts; the screenshots show the ghost's shell over the
    // player's ball, and the debug channel says which ghost each trial races against.
    auto at = [](const char* when, const char* name) { return std::string(when) + " screenshot " + name + ".png\n"; };
    std::vector<std::string> lines;
    // Five trials start here: WARM-UP RACE run to its goal, the same race again, a restart from
    // the pause menu that abandons it, BEGINNER RACE one row down, and WARM-UP RACE once more. The
    // last RETURN has no arrow key before it, so the script relies on the chooser opening again on
    // its first race.
    const e2e::Session s = RunFromGameMenu("menus-timetrial",
                                           Press("DOWN") + Press("RETURN") + Press("RETURN", 1, 800) +
                                           at("+6100", "first") + "+1500 goal\n" +
                                           // The medals' panel waits for a press once its stages are through.
                                           Press("RETURN", 1, 9000) + Press("RETURN", 1, 1500) +
                                           "+4000 screenshot chooser.png\n" + Press("RETURN") + at("+7800", "ghost") +
                                           Press("ESCAPE") + Press("DOWN") + Press("RETURN") + at("+2000", "unfinished") +
                                           Press("ESCAPE", 1, 2000) + Press("DOWN", 3) + Press("RETURN") +
                                           Press("DOWN", 1, 1500) + Press("RETURN") +
                                           Press("ESCAPE", 1, 1000) + Press("DOWN", 3) + Press("RETURN") +
                                           Press("RETURN", 1, 1500) + at("+6100", "dropped"),
                                           {}, &lines);
    ASSERT_EQ(s.exitCode, 0) << s.log << s.err;
    EXPECT_TRUE(e2e::ChooserShown(e2e::LoadShot(s, "chooser.png"))) << "a finished trial returns to its chooser";
    const std::vector<std::string> trials = Containing(lines, "Time trial of ");
    // An assertion, because the lines are indexed below. They stand in the order the trials
    // started, so adding or removing a trial in the script shifts every index after it.
    ASSERT_EQ(trials.size(), 5u);
    EXPECT_NE(trials[0].find("WARM-UP RACE without a ghost"), std::string::npos) << "the first run has no ghost";
    EXPECT_NE(trials[1].find("WARM-UP RACE against the ghost of a"), std::string::npos) << "a finished run is replayed";
    // The whole lines are compared, so whatever the game prints about the ghost after the words
    // matched above must be the same too.
    EXPECT_EQ(trials[2], trials[1]) << "an unfinished run does not replace the ghost";
    EXPECT_NE(trials[3].find("BEGINNER RACE without a ghost"), std::string::npos) << "another race drops it";
    EXPECT_NE(trials[4].find("WARM-UP RACE without a ghost"), std::string::npos) << "and it does not come back";
}

TEST(GameModesSession, APartyRaceSplitsTheScreenForTheControllersChosen)
{
    e2e::SessionOptions options;
    // Gives the session one joystick for player 2 to choose. The count of RETURN presses on a row
    // depends on the controllers on offer: player 1's row takes two here and one in the arena
    // test, which names no joystick.
    options.environment.push_back("TUMBLEWICK_JOYSTICKS=Pad One");
    // Two DOWN and one more reach player 2's row, so three UP lead back to the first row, which
    // starts the race.
    const e2e::Session s = RunFromGameMenu("menus-party",
                               Press("DOWN", 4) + Press("RETURN") +
                               Press("DOWN", 2, 800) + Press("RETURN", 2) + "+300 screenshot conflict.png\n" +
                               Press("DOWN") + Press("RETURN", 2) + "+300 screenshot rows.png\n" +
                               Press("UP", 3) + Press("RETURN") + "+800 screenshot chooser.png\n" +
                               Press("RETURN") + "+3000 screenshot split.png\n",
                               options);
    ASSERT_EQ(s.exitCode, 0) << s.log << s.err;
    EXPECT_GT(e2e::RedPixels(e2e::LoadShot(s, "conflict.png")), 50) << "two players on the keyboard show red";
    EXPECT_EQ(e2e::RedPixels(e2e::LoadShot(s, "rows.png")), 0) << "player 2 on the joystick: no conflict";
    EXPECT_TRUE(e2e::ChooserShown(e2e::LoadShot(s, "chooser.png")));
    const e2e::Screen split = e2e::LoadShot(s, "split.png");
    // The views lie side by side, so the divider runs down x = 400, the middle of the 800 units.
    // Three heights are sampled so that one dark spot in the course cannot pass for it.
    for (float y : {60.0f, 250.0f, 320.0f})
        EXPECT_TRUE(e2e::Near(split.At(400, y), e2e::Rgb{0, 0, 0}, 10)) << "the divider between the two views at " << y;
}

TEST(GameModesSession, ATournamentStartsAtEachDifficultyAndAbortAsksFirst)
{
    // The number of DOWN presses in the difficulty menu and the number expected in the save are
    // kept apart, though they agree in all three cases.
    struct Case {
        int downs;
        int difficulty;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        const std::string name = "menus-tournament-" + std::to_string(c.difficulty);
        // Press with a count of 0 yields no steps, and its 800 ms delay goes with them: for the
        // first case RETURN follows 300 ms after the menu opens. After N the highlight is still on
        // the abort item, so a bare RETURN asks again and Y then accepts.
        const e2e::Session s = RunFromGameMenu(name,
                                   Press("RETURN") + Press("DOWN", c.downs, 800) + Press("RETURN", 1, 300) +
                                   "+1500 screenshot tourney.png\n" + Press("RETURN") +
                                   "+3000 screenshot race.png\n" + Press("ESCAPE") + Press("DOWN", 2) + Press("RETURN") +
                                   "+500 screenshot abort.png\n" + Press("N") + "+300 screenshot kept.png\n" +
                                   Press("RETURN") + Press("Y", 1, 300) + "+1500 screenshot aborted.png\n");
        ASSERT_EQ(s.exitCode, 0) << s.log << s.err;
        const std::string saved = SaveFile(s);
        // Must come before the reads below, as IntAt returns 0 for a missing file and both the
        // first difficulty and the first race are 0.
        ASSERT_EQ(saved.size(), 151u) << "the tournament screen saves the tournament";
        EXPECT_EQ(IntAt(saved, 135), c.difficulty);
        EXPECT_EQ(IntAt(saved, 0), 0) << "aborted back to the first race";
        EXPECT_FALSE(e2e::DialogShown(e2e::LoadShot(s, "race.png")));
        EXPECT_TRUE(e2e::DialogShown(e2e::LoadShot(s, "abort.png")));
        const e2e::Screen kept = e2e::LoadShot(s, "kept.png");
        EXPECT_FALSE(e2e::DialogShown(kept));
        EXPECT_GT(e2e::HighlightMiddle(kept), 0.0f) << "no leaves the pause menu up";
        EXPECT_FALSE(e2e::DialogShown(e2e::LoadShot(s, "aborted.png")));
    }
}

TEST(GameModesSession, ASavedTournamentIsContinuedOrStartedAnew)
{
    e2e::SessionOptions options;
    // Values that a new tournament would not start with, so that a game which ignored the save
    // would be caught.
    options.playerData["TOURNAMENT.SAV"] = SavedTournament(3, 2, true);
    const e2e::Session yes = RunFromGameMenu("menus-continue-yes",
                                 Press("RETURN") + "+500 screenshot question.png\n" + Press("Y") +
                                 "+1500 screenshot tourney.png\n" + Press("RETURN") + "+3000 screenshot race.png\n",
                                 options);
    ASSERT_EQ(yes.exitCode, 0) << yes.log << yes.err;
    EXPECT_TRUE(e2e::DialogShown(e2e::LoadShot(yes, "question.png")));
    const std::string kept = SaveFile(yes);
    EXPECT_EQ(IntAt(kept, 0), 3) << "the saved race";
    EXPECT_EQ(IntAt(kept, 135), 2) << "the saved difficulty";
    EXPECT_EQ(kept.size() > 134 ? kept[134] : 0, 1) << "the saved mirroring";

    // The same options put the same save in place again, so this run meets the question too and
    // answers it with NO.
    const e2e::Session no = RunFromGameMenu("menus-continue-no",
                                Press("RETURN") + Press("N", 1, 500) + "+800 screenshot difficulty.png\n", options);
    ASSERT_EQ(no.exitCode, 0) << no.log << no.err;
    EXPECT_TRUE(SaveFile(no).empty()) << "NO deletes the save";
    EXPECT_TRUE(e2e::ChooserShown(e2e::LoadShot(no, "difficulty.png"))) << "and the difficulty menu opens";
}

// The rows add up to 2 + 1 + 1 + 1 = 5 down and 4 up, which leaves the second row, the arena game,
// where the party race uses the first. After the banner no key is pressed: the game has to return
// to the chooser by itself.
TEST(GameModesSession, AnArenaFightOfAPersonAndThreeComputerPlayersEndsWithItsWinner)
{
    // Party menu rows: player 1 to the keyboard, players 2 to 4 to the computer; then the arena
    // game, the first arena, and its timer cut short once the fight is under way.
    const e2e::Session s = RunFromGameMenu("menus-arena",
                               Press("DOWN", 4) + Press("RETURN") + Press("DOWN", 2, 800) + Press("RETURN") +
                               Press("DOWN") + Press("RETURN", 2) + Press("DOWN") + Press("RETURN", 3) +
                               Press("DOWN") + Press("RETURN", 3) + Press("UP", 4) + Press("RETURN") +
                               "+800 screenshot chooser.png\n" + Press("RETURN") +
                               "+7000 keydown UP\n+1000 keyup UP\n+100 screenshot fight.png\n" +
                               "+100 arenatime 60\n+4000 screenshot winner.png\n+7000 screenshot back.png\n");
    ASSERT_EQ(s.exitCode, 0) << s.log << s.err;
    const e2e::Screen chooser = e2e::LoadShot(s, "chooser.png");
    EXPECT_TRUE(e2e::ChooserShown(chooser));

    const e2e::Screen fight = e2e::LoadShot(s, "fight.png");
    EXPECT_FALSE(e2e::ChooserShown(fight));
    // One point for each player near a corner of the screen. Any two of the colours are at least
    // 191 apart in some channel, as red and yellow are in green, so the tolerance of 90 cannot
    // take one for another.
    const struct {
        float x, y;
        e2e::Rgb colour;
    } scoreBalls[] = {{75, 110, {255, 255, 255}}, {727, 110, {0, 128, 255}}, {75, 560, {255, 64, 64}}, {727, 560, {255, 255, 0}}};
    for (const auto& ball : scoreBalls)
        EXPECT_TRUE(e2e::Near(fight.At(ball.x, ball.y), ball.colour, 90)) << "a score ball for each player at " << ball.x << ", " << ball.y;

    // The winner's banner crosses the screen, dark blue over the arena.
    const e2e::Rgb band = e2e::LoadShot(s, "winner.png").At(40.0f, 300.0f);
    EXPECT_TRUE(band.r < 90 && band.g < 90 && band.b > 90) << "the winner's banner";

    // Back at the chooser, one score ball counts a win; the others still show nought.
    const e2e::Screen back = e2e::LoadShot(s, "back.png");
    EXPECT_TRUE(e2e::ChooserShown(back));
    // The number beside each player's ball, compared with the chooser as it was before the fight.
    const e2e::Area numbers[] = {{30, 0, 40, 36}, {95, 65, 40, 36}, {30, 500, 40, 36}, {95, 435, 40, 36}};
    int changed = 0;
    for (const e2e::Area& number : numbers)
        changed += e2e::DifferingPixels(chooser, back, number) > 0;
    // Counts areas, not pixels. The fight's outcome is open, so the test asks for exactly one
    // changed number without saying whose.
    EXPECT_EQ(changed, 1) << "the winner's points are added";
}
