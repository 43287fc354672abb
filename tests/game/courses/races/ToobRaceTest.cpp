// The Toob race: forks and their exits, saw teeth, turntables, bumpers and the saws' triggers,
// on the fixture level.

#include "tests/game/courses/races/RaceFixture.h"

#include "game/courses/races/BoardLevel8.h"
#include "game/objects/PathSaw.h"
#include "game/objects/SmallPathSaw.h"
#include "game/objects/Spinny.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using content::MakeMarker;

// Checks the Toob race's board by sending it named trigger hits and reading what they do to the
// ball, the saws and the other objects. Toob sets down the saw paths, adds a test's own markers to
// a basic set, runs race 9 and returns the board as its own class. Hit serves for triggers known
// by name alone, while HitOn also carries the collision of the object that was struck. No test
// here steps the level, so timers and states are set by hand wherever a case depends on them.
class ToobRaceTest : public RaceFixture {
protected:
    BoardLevel8& Toob(const std::vector<content::WorldMarker>& markers = {})
    {
        Path("SAWPATH", {{0, 0, 200}, {300, 0, 200}, {300, 0, 500}});
        Path("SMALLSAWPATH", {{-200, 0, 0}, {-200, 0, 300}});
        // The order matters: FALLOUT1 stands ahead of SAW2 because the small saw needs its fallout
        // to be there already. Extra markers go after these four.
        std::vector<content::WorldMarker> all = {MakeMarker("SPINNY", {0, 0, -300}), MakeMarker("FALLOUT1", {-200, 0, 300}),
                                                 MakeMarker("SAW", {0, 0, 200}), MakeMarker("SAW2", {-200, 0, 0})};
        all.insert(all.end(), markers.begin(), markers.end());
        Race(9, all);
        return As<BoardLevel8>();
    }

    // A hit on a part of an object's collision.
    template <class Object>
    TriggerHit HitOn(const std::string& name, Object* object)
    {
        TriggerHit hit = Hit(name);
        // Both saws answer to the same N:SAWTEETH name, so the mesh is what tells the board which
        // object was hit.
        hit.mesh = object->collision;
        return hit;
    }
};

} // namespace

TEST_F(ToobRaceTest, AForkThrowsTheBallOutOfOneOfItsExitsUpToTheFirstGap)
{
    // Exits 01, 02 and 04: the missing 03 ends the list, so 04 is never used.
    BoardLevel8& toob = Toob({MakeMarker("BRANCH(A)-POS01", {100, 30, 600}), MakeMarker("BRANCH(A)-VECTOR01", {100, 30, 800}),
                              MakeMarker("BRANCH(A)-POS02", {-100, 30, 600}), MakeMarker("BRANCH(A)-VECTOR02", {-400, 30, 200}),
                              MakeMarker("BRANCH(A)-POS04", {0, 30, 900}), MakeMarker("BRANCH(A)-VECTOR04", {0, 30, 1000}),
                              MakeMarker("BRANCH(B)-POS01", {0, 30, 700}), MakeMarker("BRANCH(B)-VECTOR01", {0, 30, 710})});
    Ball* ball = PlayerBall();
    // The starts differ in x (100, -100 and 0), so x alone identifies the exit, and a throw from
    // 04 would show up as a third key.
    std::map<float, int> exits;   // by the start's x
    // The exit is picked at random, so sixty throws make it very unlikely that one of the two is
    // never seen.
    for (int i = 0; i < 60; ++i) {
        // Cleared each time, so that the check after the event speaks for this throw and not for
        // an earlier one.
        ball->teleport = false;
        board->OnBallEvent(ball, Hit("E:BRANCH(A)"));
        ASSERT_TRUE(ball->teleport);
        ++exits[ball->teleportPoint.x];
        EXPECT_EQ(ball->teleportPoint.y, 30 + ball->radius + 1) << "the exit raised by the ball's radius and 1";
        const Vector& v = ball->body->velocity;
        EXPECT_NEAR(v.Length(), 2.0f, 1e-4f);
        if (ball->teleportPoint.x < 0) {
            // From (-100, 30, 600) to (-400, 30, 200) is (-300, 0, -400), which is 500 long, so x
            // is -300 / 500 = -0.6.
            EXPECT_NEAR(v.x / v.Length(), -0.6f, 1e-4f) << "toward its own aim point";
        }
    }
    EXPECT_EQ(exits.size(), 2u);
    EXPECT_GT(exits[100.0f], 0);
    EXPECT_GT(exits[-100.0f], 0);
    EXPECT_TRUE(toob.bigSaw->active) << "the (A) fork starts the big saw";

    // This exit's aim point is only 10 away, against 200 and 500 for the (A) exits, so the speed
    // does not come from the distance.
    board->OnBallEvent(ball, Hit("e:branch(b)"));
    EXPECT_NEAR(ball->body->velocity.Length(), 4.0f, 1e-4f) << "a (B) fork throws twice as fast";

    // A fork without exits moves nothing.
    ball->teleport = false;
    // A known velocity, so that any push from the empty fork would show.
    ball->body->velocity = Vector(1, 0, 0);
    board->OnBallEvent(ball, Hit("E:BRANCH(C)"));
    EXPECT_FALSE(ball->teleport);
    EXPECT_EQ(ball->body->velocity, Vector(1, 0, 0));
}

TEST_F(ToobRaceTest, SawTeethKnockADivingSawsBallDizzyOnceInFiftyTicks)
{
    // The dawg's path is set down before Toob builds the board, as Toob does with the saws' own
    // paths.
    Path("DAWGPATH3", {{0, 0, 0}, {100, 0, 0}});
    BoardLevel8& toob = Toob({MakeMarker("BLOCKDAWG3", {0, 0, 0})});
    ASSERT_NE(toob.bigSaw, nullptr);
    ASSERT_NE(toob.smallSaw, nullptr) << "its fallout came first";
    EXPECT_EQ(board->levelObjects.Count(), 5) << "turntable, fallout, both saws and the dawg";
    board->OnBallEvent(PlayerBall(), Hit("E:ALERTSAW2"));
    EXPECT_TRUE(toob.smallSaw->active);
    EXPECT_FALSE(toob.bigSaw->active);
    PathSaw& saw = *toob.bigSaw;
    // Set by hand so that the direction of the knock is known in advance.
    saw.facing = Vector(0, 0, 1);
    Ball* ball = PlayerBall();
    for (int state : {PathSaw::Surfacing, PathSaw::Down, PathSaw::Up}) {
        saw.state = state;
        board->OnBallEvent(ball, HitOn("N:SAWTEETH", &saw));
        EXPECT_EQ(ball->dizzyTicks, 0) << "only a diving saw knocks, state " << state;
    }
    saw.state = PathSaw::Diving;
    board->OnBallEvent(ball, HitOn("N:SAWTEETH", &saw));
    EXPECT_EQ(ball->dizzyTicks, 100);
    EXPECT_EQ(ball->triggerTimers[Ball::JumpTimer], 50);
    // The knock is (0, 0, 1) * 3 = (0, 0, 3), and half of that is 1.5 along z.
    EXPECT_EQ(ball->body->velocity, Vector(0, 0, 1.5f)) << "knocked along the saw at 3, then halved by the dizziness";
    ball->dizzyTicks = 0;
    ball->triggerTimers[Ball::JumpTimer] = 1;
    board->OnBallEvent(ball, HitOn("N:SAWTEETH", toob.smallSaw));
    EXPECT_EQ(ball->dizzyTicks, 0) << "not again before the guard runs out";
    // Nothing ticks between these hits, so the guard is cleared by hand. It is kept on the ball,
    // not on the saw that knocked it.
    ball->triggerTimers[Ball::JumpTimer] = 0;
    toob.smallSaw->state = PathSaw::Diving;
    board->OnBallEvent(ball, HitOn("N:SAWTEETH", toob.smallSaw));
    EXPECT_EQ(ball->dizzyTicks, 100) << "the small saw's teeth too";
}

TEST_F(ToobRaceTest, ABallThatNoLongerReportsIsLeftAlone)
{
    BoardLevel8& toob = Toob({MakeMarker("BRANCH(A)-POS01", {100, 30, 600}), MakeMarker("BRANCH(A)-VECTOR01", {100, 30, 800})});
    Spinny* spinny = nullptr;
    for (int i = 0; i < board->levelObjects.Count() && !spinny; ++i)
        spinny = dynamic_cast<Spinny*>(static_cast<MeshWorld*>(board->levelObjects.Get(i)));
    ASSERT_NE(spinny, nullptr);
    Ball* ball = PlayerBall();
    // A diving saw is the one that knocks, so in the silent pass it can only be the ball's own
    // flag that holds the knock back.
    toob.bigSaw->state = PathSaw::Diving;
    // The silent pass has to come first: the bumper's glow and the spinny's touches are not reset
    // between passes. The second pass then proves that the same four hits do work on a ball that
    // reports.
    for (bool reporting : {false, true}) {
        SCOPED_TRACE(reporting);
        ball->reports = reporting;
        ball->teleport = false;
        ball->body->velocity = Vector(1, 0, 1);
        ball->triggerTimers[Ball::JumpTimer] = 0;
        board->OnBallEvent(ball, Hit("E:BRANCH(A)"));
        board->OnBallEvent(ball, Hit("N:BUMPER1"));
        board->OnBallEvent(ball, HitOn("N:SPINNY", spinny));
        board->OnBallEvent(ball, HitOn("N:SAWTEETH", toob.bigSaw));
        EXPECT_EQ(ball->teleport, reporting);
        // Bumpers are numbered from 1 in the event names but from 0 in the glow array, so
        // N:BUMPER1 lights glow[0].
        EXPECT_EQ(toob.bumpers.glow[0], reporting ? 1.0f : 0.0f);
        EXPECT_EQ(spinny->touches.Holds(ball), reporting);
        EXPECT_EQ(ball->triggerTimers[Ball::JumpTimer], reporting ? 50 : 0);
    }
}

TEST_F(ToobRaceTest, OnPipsqueakThereAreNoSawsNorDawgsAndTheSawTriggersDoNothing)
{
    host.difficulty = BoardHost::Pipsqueak;
    Path("DAWGPATH1", {{0, 0, 0}, {100, 0, 0}});
    BoardLevel8& toob = Toob({MakeMarker("BLOCKDAWG1", {0, 0, 0})});
    EXPECT_EQ(toob.bigSaw, nullptr);
    EXPECT_EQ(toob.smallSaw, nullptr);
    EXPECT_NE(toob.fallout, nullptr) << "the fallout is always built";
    // The markers for both saws and the dawg are present all the same, but build nothing at this
    // difficulty.
    EXPECT_EQ(board->levelObjects.Count(), 2) << "the turntable and the fallout";
    // There is nothing to compare after these two hits; the test passes if they return. Both would
    // start a saw, and both saws are null. The (A) fork has no exits here either.
    board->OnBallEvent(PlayerBall(), Hit("E:ALERTSAW2"));
    board->OnBallEvent(PlayerBall(), Hit("E:BRANCH(A)"));
}
