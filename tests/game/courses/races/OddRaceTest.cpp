// The Odd race: gravity switches, limits by gravity and pipe, pipes, shrinking and the
// launcher of chrome balls, on the fixture level.

#include "tests/game/courses/races/RaceFixture.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "game/ball/LaunchedBall.h"
#include "game/courses/races/BoardLevel6.h"
#include "game/objects/DropLifter.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using content::MakeMarker;

// Loads the Odd race with one marker for each thing the tests trigger, so the expected positions
// below are the marker positions written here. The tests then send trigger hits to the board and
// read the ball's state, mostly without running a tick.
class OddRaceTest : public RaceFixture {
protected:
    // There is no JUMPPIPE2 marker, and the pipe test depends on that for its missing marker case.
    // The height 5 of CHROMESHADOW comes back as the shadowHeight of the launched balls.
    BoardLevel6& Odd()
    {
        Race(8, {MakeMarker("JUMPPIPE1", {100, 300, 100}), MakeMarker("SHRINKCENTER", {0, 14, 300}),
                 MakeMarker("PIPERANDOM1", {-200, 40, 500}), MakeMarker("PIPERANDOM2", {200, 40, 500}),
                 MakeMarker("LAUNCH01", {-300, 80, 0}), MakeMarker("LAUNCH02", {0, 80, -300}),
                 MakeMarker("LAUNCH03", {300, 80, 0}), MakeMarker("CHROMESHADOW", {0, 5, 0}),
                 MakeMarker("LIFTER", {0, 0, -200})});
        return As<BoardLevel6>();
    }

    // The chrome balls on the board, in launch order.
    std::vector<LaunchedBall*> Launched() const
    {
        std::vector<LaunchedBall*> found;
        for (int i = 0; i < board->balls.Count(); ++i) {
            // The list hands out untyped pointers, and dynamic_cast cannot start from one, so the
            // item is first cast to Ball. The cast then gives null for the player's ball, which is
            // left out.
            if (auto* chrome = dynamic_cast<LaunchedBall*>(static_cast<Ball*>(board->balls.Get(i))))
                found.push_back(chrome);
        }
        return found;
    }
};

} // namespace

TEST_F(OddRaceTest, ALimitCountsOnlyInItsGravityOrForABallThatTookItsPipe)
{
    Odd();
    // Mode 0 is gravity down, 1 toward -x and 2 toward +z. The plain limit belongs to mode 0,
    // LIMITX to 1 and LIMITZ to 2, while a pipe limit asks for the flag of its own pipe.
    const struct {
        int mode;
        bool pipe1, pipe2;
        const char* trigger;
        bool primed;
    } cases[] = {
        {1, false, false, "E:LIMIT", false},    // toward -x the plain limit does nothing
        {1, false, false, "e:limitx", true},
        {0, false, false, "E:LIMIT", true},
        {0, false, false, "E:LIMITX", false},
        {2, false, false, "E:LIMITZ", true},
        {2, false, false, "E:LIMIT", false},
        {0, true, false, "E:LIMITPIPE1", true},
        {0, true, false, "E:LIMITPIPE2", false},
        {0, true, true, "E:LIMITPIPE2", true},  // a ball that took both pipes answers both
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " in mode " + std::to_string(c.mode));
        Ball* ball = PlayerBall();
        SetGravityMode(ball, c.mode);
        ball->pipeFlags[0] = c.pipe1;
        ball->pipeFlags[1] = c.pipe2;
        // The same ball serves all the cases. A limit that counts switches its reports off and
        // primes it to break, so both are set back or the next case would start from the last
        // one's result.
        ball->reports = true;
        ball->primedToBreak = false;
        board->OnBallEvent(ball, Hit(c.trigger));
        EXPECT_EQ(ball->primedToBreak, c.primed);
        EXPECT_EQ(ball->reports, !c.primed);
    }
}

TEST_F(OddRaceTest, GravitySwitchesTurnTheBallByTheirTypeTags)
{
    Odd();
    Ball* ball = PlayerBall();
    const struct {
        const char* trigger;
        int mode;   // after the switch, from gravity down
        Vector direction;
        bool squared;   // the rolling transform set back to the identity
    } cases[] = {
        {"E:GRAVITY<TYPE>X</TYPE>", 1, {-1, 0, 0}, true},
        {"e:gravity<TYPE>z</TYPE>", 2, {0, 0, 1}, true},
        {"E:GRAVITY<TYPE>Normal</TYPE>", 0, {0, -1, 0}, true},
        {"E:GRAVITY", 0, {0, -1, 0}, false},                        // no tag: nothing changes
        {"E:GRAVITY<TYPE>SIDEWAYS</TYPE>", 0, {0, -1, 0}, false},   // an unknown value neither
        {"E:GRAVITY<TYPE>X</TYPE><TYPE>Z</TYPE>", 2, {0, 0, 1}, true},  // each tag in turn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        ball->SetGravityDown();
        // Turning about x changes m[5], which is 1 in the identity. It can equal 1 again after the
        // event only if the switch has reset the transform, and that is what the squared column
        // checks.
        ball->transform.RotateX(30);
        board->OnBallEvent(ball, Hit(c.trigger));
        EXPECT_EQ(ball->gravityMode, c.mode);
        EXPECT_EQ(ball->body->gravityDirection, c.direction);
        EXPECT_EQ(ball->transform.axisMode, c.mode);
        EXPECT_EQ(ball->transform.m[5] == 1.0f, c.squared);
    }
    ball->SetGravityDown();
    // Three different non-zero values, so a switch that cleared or turned the velocity would be
    // noticed.
    ball->body->velocity = Vector(1, 2, 3);
    board->OnBallEvent(ball, Hit("E:GRAVITY<TYPE>NORMAL</TYPE>"));
    EXPECT_EQ(ball->body->velocity, Vector(1, 2, 3)) << "a switch moves nothing";
}

TEST_F(OddRaceTest, PipesJumpAndShrinkingSqueezesTheBallThroughAndGrowsItAgain)
{
    Odd();
    Ball* ball = PlayerBall();
    board->OnBallEvent(ball, Hit("N:JUMPFIRST"));
    EXPECT_TRUE(ball->teleport);
    EXPECT_EQ(ball->teleportPoint, Vector(100, 300, 100));
    EXPECT_EQ(ball->body->velocity, Vector(0, 16, 0));
    ball->teleport = false;
    board->OnBallEvent(ball, Hit("N:JUMPSECOND"));
    EXPECT_EQ(ball->teleportPoint, Vector()) << "a missing pipe marker is the origin";

    board->OnBallEvent(ball, Hit("E:SHRINK"));
    EXPECT_TRUE(ball->shrunk);
    // Half the normal radius of 26, which E:GROW gives back below.
    EXPECT_EQ(ball->radius, 13.0f);
    EXPECT_EQ(ball->teleportPoint, Vector(0, 14, 300));
    EXPECT_EQ(ball->body->velocity, Vector(0, -1, 0));
    board->OnBallEvent(ball, Hit("E:GROW"));
    EXPECT_FALSE(ball->shrunk);
    EXPECT_EQ(ball->radius, 26.0f);
    EXPECT_EQ(ball->speedCap, 5.0f);

    // The grow warning sounds once a hundred ticks.
    board->OnBallEvent(ball, Hit("E:GROWSOUND"));
    EXPECT_EQ(ball->triggerTimers[Ball::GrowSoundTimer], 100);
    // A value between 0 and 100 tells the two outcomes apart: a restarted timer would read 100,
    // one left alone still reads 40. No tick runs here to count it down.
    ball->triggerTimers[Ball::GrowSoundTimer] = 40;
    board->OnBallEvent(ball, Hit("E:GROWSOUND"));
    EXPECT_EQ(ball->triggerTimers[Ball::GrowSoundTimer], 40);

    // The swallowing pipe finishes the ball at once.
    board->OnBallEvent(ball, Hit("E:SWALLOW"));
    EXPECT_TRUE(ball->finished);
}

TEST_F(OddRaceTest, TheRandomPipeMarksTheBallsPipeAndStartsTheLauncherOffPipsqueak)
{
    for (int difficulty : {BoardHost::Pipsqueak, BoardHost::Normal}) {
        SCOPED_TRACE(difficulty);
        host.difficulty = difficulty;
        BoardLevel6& odd = Odd();
        Ball* ball = PlayerBall();
        std::set<int> taken;
        for (int i = 0; i < 40; ++i) {
            // Both flags are cleared on each pass, so a sum of 1 afterwards means that this event
            // marked exactly one pipe.
            ball->pipeFlags[0] = ball->pipeFlags[1] = 0;
            // The ball goes in shrunk, so the checks below also show that the random pipe grows it
            // back to 26.
            ball->Shrink();
            board->OnBallEvent(ball, Hit("E:PIPERANDOM"));
            const int pipe = ball->pipeFlags[1] ? 2 : 1;
            EXPECT_EQ(ball->pipeFlags[0] + ball->pipeFlags[1], 1);
            EXPECT_EQ(ball->teleportPoint, pipe == 1 ? Vector(-200, 40, 500) : Vector(200, 40, 500));
            EXPECT_EQ(ball->body->velocity, Vector());
            EXPECT_FALSE(ball->shrunk);
            EXPECT_EQ(ball->radius, 26.0f);
            // Forty tries make it all but certain that both pipes turn up, as long as the draw is
            // anywhere near even.
            taken.insert(pipe);
        }
        EXPECT_EQ(taken.size(), 2u) << "either pipe";
        EXPECT_EQ(odd.launching, difficulty != BoardHost::Pipsqueak);
        // The launcher waits 25 to 49 ticks between shots, so 400 ticks leave time for several,
        // and an empty list on Pipsqueak is no accident of timing.
        Tick(400);
        EXPECT_EQ(Launched().empty(), difficulty == BoardHost::Pipsqueak);
    }
}

TEST_F(OddRaceTest, TheLauncherFiresFromAnotherPointEachTimeUpToItsLimits)
{
    BoardLevel6& odd = Odd();
    odd.launching = true;
    odd.launchTimer = 1;
    const Vector points[] = {{-300, 80, 0}, {0, 80, -300}, {300, 80, 0}};
    int last = -1, launches = 0;
    for (int i = 0; i < 60; ++i) {
        const int before = odd.launchedCount;
        // With the timer at 1 the next Update fires, so each pass gives exactly one launch without
        // waiting out the new delay. Sixty passes also stay well below the limit of a hundred
        // launches.
        odd.launchTimer = 1;
        odd.Update();
        ASSERT_EQ(odd.launchedCount, before + 1);
        EXPECT_GE(odd.launchTimer, 25);
        EXPECT_LE(odd.launchTimer, 49);
        LaunchedBall* chrome = Launched().back();
        int from = -1;
        // Finds the launch point by position: from keeps its value where a point does not match,
        // and stays -1 if none does, which the assertion after the loop catches.
        for (int k = 0; k < 3; ++k)
            from = chrome->position == points[k] + Vector(0, 24, 0) ? k : from;
        ASSERT_GE(from, 0) << "launched 24 above a launch point";
        EXPECT_NE(from, last) << "never the same point twice in a row";
        EXPECT_EQ(from, odd.lastLauncher);
        last = from;
        ++launches;
        EXPECT_EQ(chrome->radius, 24.0f);
        EXPECT_EQ(chrome->playerNumber, -1);
        EXPECT_EQ(chrome->body->velocity.y, 12.0f);
        EXPECT_NEAR(std::hypot(chrome->body->velocity.x, chrome->body->velocity.z), 2.5f, 1e-4f);
        EXPECT_EQ(chrome->body->damping, 0.0f);
        EXPECT_EQ(chrome->shadowHeight, 5.0f);
        // Clear the board again so the next launch is not held back.
        board->balls.Remove(chrome);
        // Deleted only after it has left the board's list, which would otherwise keep a dangling
        // pointer. It also leaves Launched() with a single ball on the next pass, so back() is the
        // new one.
        delete chrome;
    }
    EXPECT_EQ(launches, 60);

    // Ten balls on the board hold the launcher back; it counts down meanwhile.
    while (board->balls.Count() < 10)
        AddBall(Vector(0, 100, 0));
    // The timer still runs from 1 to 0 while the board is full, but nothing is fired and no new
    // delay is drawn.
    odd.launchTimer = 1;
    odd.Update();
    EXPECT_EQ(odd.launchedCount, 60);
    EXPECT_EQ(odd.launchTimer, 0);
    // And after a hundred launches it stops for good.
    while (board->balls.Count() > 1) {
        // Taking balls from the end leaves the first one on the board.
        Ball* extra = static_cast<Ball*>(board->balls.Get(board->balls.Count() - 1));
        board->balls.Remove(extra);
        delete extra;
    }
    // Only one ball is left, so the hold at ten balls cannot be what stops the launcher now; the
    // count of 100 must be.
    odd.launchedCount = 100;
    odd.Update();
    EXPECT_EQ(odd.launchedCount, 100);
    EXPECT_EQ(board->balls.Count(), 1);
}

TEST_F(OddRaceTest, TheDropTriggerDropsTheBoardsLifter)
{
    BoardLevel6& odd = Odd();
    ASSERT_NE(odd.dropLifter, nullptr);
    // LIFTER is the only marker here that makes something solid, so a count of one has to be the
    // lifter.
    EXPECT_EQ(board->colliders.Count(), 1) << "the lifter is solid";
    board->OnBallEvent(PlayerBall(), Hit("E:DROPLIFT"));
    EXPECT_EQ(odd.dropLifter->state, DropLifter::Dropping);
}
