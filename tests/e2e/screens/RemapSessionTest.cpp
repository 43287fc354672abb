// A steering key remapped in the options menu, by key presses only: the new key steers the ball
// in the next practice race as the old one did, the old one no longer steers, and after the
// program ends and starts again the remap menu shows the new key and it still steers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"

namespace {

using e2e::Press;

struct Position {
    float x, y, z;
};

Position operator-(const Position& a, const Position& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float Length(const Position& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

float Dot(const Position& a, const Position& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Where player 1's ball was at each `ball` step of the session, in order.
std::vector<Position> BallPositions(const std::string& log)
{
    std::vector<Position> found;
    for (const std::string& line : e2e::LogLines(log, " ball 1 at ")) {
        Position p{};
        if (std::sscanf(line.c_str() + line.find(" at ") + 4, "%f %f %f", &p.x, &p.y, &p.z) == 3)
            found.push_back(p);
    }
    return found;
}

// From the main menu into OPTIONS, then REMAP KEYBOARD CONTROLS (the menu's seventh item).
const std::string kToRemap = Press("DOWN", 2, 1500) + Press("RETURN") + Press("DOWN", 6) + Press("RETURN");
// With BACK highlighted in the remap menu: BACK, then the options menu's BACK (three down from
// REMAP), which opens the main menu.
const std::string kRemapToMainMenu = Press("RETURN") + Press("DOWN", 3) + Press("RETURN");
// LET'S PLAY!, PRACTICE and its first race, the Warm-Up.
const std::string kToPracticeRace = Press("RETURN", 1, 1000) + Press("DOWN", 2) + Press("RETURN") + Press("RETURN", 1, 800);

// Past GO the ball rests; then it is logged, a key is held a second (none: a second passes),
// it is logged, another key is held a second and it is logged again.
std::string Steer(const char* first, const char* second)
{
    const auto hold = [](const char* key) {
        return std::string("+0 keydown ") + key + "\n+1000 keyup " + key + "\n+0 ball\n+0 screenshot race-" + key +
               ".png\n";
    };
    return "+6000 ball\n" + (first ? hold(first) : "+1000 ball\n") + hold(second);
}

// From the race, as a player leaves: the pause menu's QUIT back to the chooser, its PREVIOUS
// MENU, the game menu's PREVIOUS, then EXIT TO DESKTOP (up from the first item) and yes in the
// quit dialog. up
// is the key bound to Up. A game still running afterwards leaves a mark in the log.
std::string LeaveTheGame(const char* up)
{
    return Press("ESCAPE", 1, 300) + Press("DOWN", 3) + Press("RETURN") + Press(up, 1, 1500) + Press("RETURN") +
           Press(up, 1, 800) + Press("RETURN") + Press(up, 1, 800) + Press("RETURN") +
           "+300 screenshot quit-dialog.png\n" + Press("Y") + "+1500 move 9 9\n+100 quit\n";
}

void ExpectQuitByThePlayer(const e2e::Session& session)
{
    EXPECT_EQ(session.exitCode, 0) << session.log << session.err;
    // The sessions share a folder: the next one must write its own.
    EXPECT_TRUE(e2e::DialogShown(e2e::LoadShot(session, "quit-dialog.png")));
    std::filesystem::remove(session.dir / "quit-dialog.png");
    EXPECT_TRUE(e2e::LogLines(session.log, "move 9 9").empty()) << "still running after the quit dialog:\n"
                                                               << session.log;
}

// In the remap menu: the Key Up row and the five rows below it.
const e2e::Area kKeyUpRow{425, 459, 360, 14};
const e2e::Area kOtherKeyRows{425, 475, 360, 80};
const e2e::Area kRemapPanel{425, 432, 360, 158};

}  // namespace

TEST(RemapSession, ARemappedUpKeySteersTheNextRaceAndIsKeptAfterARestart)
{
    e2e::SessionOptions options;
    options.video = "offscreen";

    // With the keys as they come, the up arrow rolls the ball forward: the way the new key
    // must roll it.
    const e2e::Session plain = e2e::RunScripted(
        "remap-steer", e2e::kPastLoading + kToPracticeRace + Steer(nullptr, "UP") + LeaveTheGame("UP"), options);
    ExpectQuitByThePlayer(plain);
    const std::vector<Position> reference = BallPositions(plain.log);
    ASSERT_EQ(reference.size(), 3u) << plain.log;
    const Position forward = reference[2] - reference[1];
    ASSERT_GT(Length(forward), 50.0f) << "the up arrow rolls the ball";
    EXPECT_LT(Length(reference[1] - reference[0]), 0.1f) << "a key bound to nothing leaves it at rest";

    // Key Up becomes W. The capture waits for RETURN to be let go of; W, held on, is then the
    // new Up key and moves the highlight from Key Up round to BACK.
    options.restart = true;
    const e2e::Session remapped = e2e::RunScripted(
        "remap-steer",
        e2e::kPastLoading + kToRemap + "+500 screenshot remap-default.png\n" + Press("RETURN") +
            "+300 screenshot remap-prompt.png\n" + Press("W") + "+300 screenshot remap-w.png\n" + kRemapToMainMenu +
            kToPracticeRace + Steer("UP", "W") + LeaveTheGame("W"),
        options);
    ExpectQuitByThePlayer(remapped);
    const std::string& settings = remapped.settings.begin()->second;
    EXPECT_NE(settings.find("dword 11000000 KeyUp"), std::string::npos) << settings;
    EXPECT_NE(settings.find("dword d0000000 KeyDown"), std::string::npos) << "the others as they were:\n" << settings;

    const auto expectSteersLikeTheUpArrow = [&](const e2e::Session& session, const char* when) {
        const std::vector<Position> at = BallPositions(session.log);
        ASSERT_EQ(at.size(), 3u) << session.log;
        // The old key does what no key does, to the last digit: nothing at all.
        EXPECT_LT(Length(at[1] - reference[1]), 0.01f) << when << ": the up arrow still steers";
        const Position moved = at[2] - at[1];
        EXPECT_NEAR(Length(moved), Length(forward), 0.1f * Length(forward)) << when;
        EXPECT_GT(Dot(moved, forward), 0.99f * Length(moved) * Length(forward)) << when << ": W rolls it another way";
    };
    expectSteersLikeTheUpArrow(remapped, "after the remap");

    // Started again: the remap menu shows W on Key Up, the same as right after the remap, and
    // W moves its highlight; in the race W steers and the up arrow does not.
    const e2e::Session again = e2e::RunScripted(
        "remap-steer",
        e2e::kPastLoading + kToRemap + "+500 screenshot remap-kept.png\n" + Press("W") +
            "+300 screenshot remap-kept-w.png\n" + kRemapToMainMenu + kToPracticeRace + Steer("UP", "W") +
            LeaveTheGame("W"),
        options);
    ExpectQuitByThePlayer(again);
    EXPECT_EQ(again.settings, remapped.settings) << "read back and written again unchanged";
    expectSteersLikeTheUpArrow(again, "after the restart");

    const e2e::Screen defaults = e2e::LoadShot(remapped, "remap-default.png");
    const e2e::Screen kept = e2e::LoadShot(again, "remap-kept.png");
    EXPECT_GT(e2e::DifferingPixels(defaults, kept, kKeyUpRow), 50) << "Key Up names another key";
    EXPECT_EQ(e2e::DifferingPixels(defaults, kept, kOtherKeyRows), 0) << "the other keys as they were";
    EXPECT_EQ(e2e::DifferingPixels(e2e::LoadShot(remapped, "remap-w.png"), e2e::LoadShot(again, "remap-kept-w.png"),
                                   kRemapPanel),
              0)
        << "the menu as it was right after the remap";
}
