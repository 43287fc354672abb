// The Tower, Up and Expert boards' binders and the trigger reactions that reach their objects.

#include "tests/game/courses/races/RaceFixture.h"

#include "game/ball/Ball.h"
#include "game/board/PlayerRecord.h"
#include "game/board/Popup.h"
#include "game/courses/races/BoardLevel4.h"
#include "game/courses/races/BoardLevel5.h"
#include "game/courses/races/BoardLevelUp.h"
#include "game/objects/Bell.h"
#include "game/objects/Catapult.h"
#include "game/objects/Drawbridge.h"
#include "game/objects/Judge.h"
#include "game/objects/Lifter.h"
#include "game/objects/Mace.h"
#include "game/objects/SpeedCylinder.h"
#include "game/objects/TimeButton.h"
#include "game/objects/TowerTrapdoor.h"
#include "world/level/MeshCollision.h"

#include <gtest/gtest.h>

namespace {

using content::MakeMarker;

// Adds to the race fixture what the trigger reactions need: hits that name the mesh touched, and
// the two trapdoor leaves. Several objects of a board can share a part name such as N:MACE, so the
// mesh is what tells the board which of them was hit.
class RaceTriggersTest : public RaceFixture {
protected:
    void TearDown() override
    {
        // The board goes first because its colliders point at the trapdoor collisions. Those go
        // next, before the base fixture is torn down, since they were built from the leaf meshes.
        board.reset();
        trapdoorCollisions.clear();
        RaceFixture::TearDown();
    }

    // Hit alone carries a part name; this adds the collision mesh by which the board finds the
    // object.
    TriggerHit HitOn(const std::string& name, MeshCollision* mesh)
    {
        TriggerHit hit = Hit(name);
        hit.mesh = mesh;
        return hit;
    }

    // The two trapdoor leaves the Tower's trapdoors are made of.
    void LoadTrapdoorLeaves()
    {
        // The leaves meet at z 0 and cover z -47.5 to 47.5 together. Call this before Race on a
        // level with a TRAPDOOR marker, since the board takes the leaves from the resources.
        resources.trapdoor1World = Piece("Levels\\Level4-Trapdoor1", {Block("N:TRAPDOOR", {-60, -8, 0}, {60, 0, 47.5f})});
        resources.trapdoor2World = Piece("Levels\\Level4-Trapdoor2", {Block("N:TRAPDOOR", {-60, -8, -47.5f}, {60, 0, 0})});
        // The order matters: the first leaf's collision becomes entry 0 and the second's entry 1,
        // as used just below.
        for (MeshWorld* leaf : {resources.trapdoor1World, resources.trapdoor2World})
            trapdoorCollisions.push_back(std::make_unique<MeshCollision>(leaf));
        resources.trapdoor1Collision = trapdoorCollisions[0].get();
        resources.trapdoor2Collision = trapdoorCollisions[1].get();
    }

    // The cast is not checked, so T must be the type the list was filled with.
    template <class T>
    static T* At(const List& list, int i)
    {
        return static_cast<T*>(list.Get(i));
    }

    int Listed() const { return board->levelObjects.Count(); }

    // Owns the two collisions. The resources hold plain pointers to them, so they have to outlive
    // the board.
    std::vector<std::unique_ptr<MeshCollision>> trapdoorCollisions;
};

// There are three maces because the second starts in a different state from its neighbours. The
// number of entries also matters: a test removes that many from the end of the level.
const std::vector<content::WorldMarker> kTowerMarkers = {
    MakeMarker("CATAPULT", {300, 0, 0}),   MakeMarker("MACE", {-300, 0, 200}),      MakeMarker("MACE", {-300, 0, 400}),
    MakeMarker("MACE", {-300, 0, 600}),    MakeMarker("DRAWBRIDGE", {0, 0, 900}),   MakeMarker("TRAPDOOR", {0, 0, 1200}),
};

} // namespace

TEST_F(RaceTriggersTest, TowerBuildsItsObstaclesAndLeavesOutMacesOnPipsqueak)
{
    LoadTrapdoorLeaves();
    host.difficulty = BoardHost::Pipsqueak;
    Race(5, kTowerMarkers);
    {
        BoardLevel4& tower = As<BoardLevel4>();
        EXPECT_EQ(tower.maces.Count(), 0);
        EXPECT_EQ(tower.catapults.Count(), 1);
        EXPECT_EQ(tower.drawbridges.Count(), 1);
        EXPECT_EQ(tower.trapdoors.Count(), 1);
        // E:MACETRIGGER and N:MACE find nothing to move or break.
        board->OnBallEvent(PlayerBall(), Hit("E:MACETRIGGER"));
        board->OnBallEvent(PlayerBall(), Hit("N:MACE"));
        // No mace was built, so the touch leaves the ball whole.
        EXPECT_FALSE(PlayerBall()->finished);
    }
    host.difficulty = BoardHost::Normal;
    // Removes the six markers added by the first Race, so the second board does not get two of
    // everything.
    level.markers.resize(level.markers.size() - kTowerMarkers.size());
    Race(5, kTowerMarkers);
    BoardLevel4& tower = As<BoardLevel4>();
    ASSERT_EQ(tower.maces.Count(), 3);
    // The second mace starts as if it had just struck; the first and third at rest.
    const int states[] = {Mace::Falling, Mace::Down, Mace::Falling};
    const float angles[] = {0.0f, Mace::kStruck, 0.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At<Mace>(tower.maces, i)->state, states[i]) << "mace " << i;
        EXPECT_EQ(At<Mace>(tower.maces, i)->angle, angles[i]) << "mace " << i;
    }
    // The second mace still has 50 ticks to lie where it struck, which puts it out of step with
    // the other two.
    EXPECT_EQ(At<Mace>(tower.maces, 1)->timer, 50);
    EXPECT_EQ(At<Catapult>(tower.catapults, 0)->position, Vector(300, 0, 0));
    auto* trapdoor = At<TowerTrapdoor>(tower.trapdoors, 0);
    EXPECT_EQ(trapdoor->position, Vector(0, 0, 1200));
    // The second leaf is not in the level objects, so it is looked up in the lists for collision
    // and drawing.
    EXPECT_TRUE(Board::Listed(board->colliders, trapdoor->secondCollision)) << "the second leaf is solid";
    EXPECT_TRUE(Board::Listed(board->attachedObjects, trapdoor->secondLeaf)) << "and drawn";
    // Catapult, three maces, drawbridge and both leaves collide; all but the second leaf are listed.
    EXPECT_EQ(board->colliders.Count(), 7);
    EXPECT_EQ(Listed(), 6);

    // One trigger reaches all three maces, whatever state they are in, and lower case works too.
    board->OnBallEvent(PlayerBall(), Hit("e:macetrigger"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(At<Mace>(tower.maces, i)->triggered);
}

TEST_F(RaceTriggersTest, MaceBreaksTheBallItTouchesOnlyWhileItFalls)
{
    Race(5, {MakeMarker("MACE", {-300, 0, 200})});
    Mace* mace = At<Mace>(As<BoardLevel4>().maces, 0);
    // Two things are needed for a break: the state Falling, and an angle short of kStruck. The
    // second row is falling but already all the way down, so it breaks nothing.
    const struct {
        int state;
        float angle;
        bool breaks;
    } cases[] = {{Mace::Falling, 30.0f, true},  {Mace::Falling, Mace::kStruck, false}, {Mace::Down, Mace::kStruck, false},
                 {Mace::Rising, 40.0f, false}, {Mace::Up, 0.0f, false}};
    Ball* ball = PlayerBall();
    for (const auto& c : cases) {
        mace->state = c.state;
        mace->angle = c.angle;
        // Reset for each row, since a ball finished by an earlier row would look broken here as
        // well.
        ball->finished = false;
        // The board is not stepped, so the mace still has the state and angle set above when the
        // hit is judged.
        board->OnBallEvent(ball, HitOn("N:MACE", mace->collision));
        EXPECT_EQ(ball->finished, c.breaks) << "state " << c.state << " angle " << c.angle;
    }
    // A falling mace whose head was not the one touched breaks nothing.
    mace->state = Mace::Falling;
    mace->angle = 30.0f;
    ball->finished = false;
    board->OnBallEvent(ball, HitOn("N:MACE", board->levelCollision));
    EXPECT_FALSE(ball->finished);
}

TEST_F(RaceTriggersTest, CatapultTakesABallWithControlAndDrawbridgeAndTrapdoorAnswerTheirTriggers)
{
    LoadTrapdoorLeaves();
    Race(5, kTowerMarkers);
    BoardLevel4& tower = As<BoardLevel4>();
    auto* catapult = At<Catapult>(tower.catapults, 0);
    Ball* ball = PlayerBall();

    ball->noControlTicks = 5;   // still out of control from a throw: ignored
    board->OnBallEvent(ball, HitOn("E:CATAPULTBOTTOM", catapult->collision));
    EXPECT_EQ(catapult->heldBall, nullptr);
    // Still 5, not the 1000 a catch would have set.
    EXPECT_EQ(ball->noControlTicks, 5);
    ball->noControlTicks = 0;
    board->OnBallEvent(ball, HitOn("E:CATAPULTBOTTOM", catapult->collision));
    // On a catch the catapult keeps the ball, arms itself and starts its launch delay, and the
    // ball loses control for 1000 ticks.
    EXPECT_EQ(catapult->heldBall, ball);
    EXPECT_TRUE(catapult->armed);
    EXPECT_EQ(catapult->launchDelay, Catapult::kLaunchDelay);
    EXPECT_EQ(ball->noControlTicks, 1000);

    auto* bridge = At<Drawbridge>(tower.drawbridges, 0);
    board->OnBallEvent(ball, Hit("E:OPENSESAME"));
    // The bridge begins its fall at once, with an angle of 1 before a single tick has run.
    EXPECT_EQ(bridge->fallAngle, 1.0f);

    // Either leaf opens the trapdoor; touching it again while open refreshes its timer.
    auto* trapdoor = At<TowerTrapdoor>(tower.trapdoors, 0);
    board->OnBallEvent(ball, HitOn("N:TRAPDOOR", trapdoor->secondCollision));
    EXPECT_EQ(trapdoor->openTimer, 10);
    // Four ticks bring the timer from 10 to 6, so the 10 after the next touch has to be a fresh
    // start.
    Tick(4);
    EXPECT_EQ(trapdoor->openTimer, 6);
    board->OnBallEvent(ball, HitOn("N:TRAPDOOR", trapdoor->collision));
    EXPECT_EQ(trapdoor->openTimer, 10);
}

TEST_F(RaceTriggersTest, OpenSesameWithoutADrawbridgeIsIgnored)
{
    Race(5);
    ASSERT_EQ(As<BoardLevel4>().drawbridges.Count(), 0);
    board->OnBallEvent(PlayerBall(), Hit("E:OPENSESAME"));
    // The ticks run the board on after the trigger, in case the effect of a missing drawbridge
    // would show later.
    Tick(2);
}

TEST_F(RaceTriggersTest, UpBuildsLiftersCylindersAndButtonFromTheirMarkers)
{
    // Digits after LIFTER give its period, 300 here; without them the default is used.
    Race(6, {MakeMarker("LIFTER300", {0, 0, 500}), MakeMarker("LIFTER", {0, 0, 800}),
             MakeMarker("SPEEDCYLINDER", {0, 0, 1100}, {0, 90, 0}), MakeMarker("TIMEBUTTON", {200, 0, 0})});
    std::vector<Lifter*> lifters;
    SpeedCylinder* cylinder = nullptr;
    TimeButton* button = nullptr;
    for (int i = 0; i < board->levelObjects.Count(); ++i) {
        auto* object = static_cast<MeshWorld*>(board->levelObjects.Get(i));
        if (auto* lifter = dynamic_cast<Lifter*>(object))
            lifters.push_back(lifter);
        // Keeps the first match and skips the cast once there is one.
        cylinder = cylinder ? cylinder : dynamic_cast<SpeedCylinder*>(object);
        button = button ? button : dynamic_cast<TimeButton*>(object);
    }
    ASSERT_EQ(lifters.size(), 2u);
    EXPECT_EQ(lifters[0]->period, 300);
    EXPECT_EQ(lifters[1]->period, Lifter::kDefaultPeriod);
    ASSERT_NE(cylinder, nullptr);
    // The marker's 90 comes out as 270, half a turn further.
    EXPECT_EQ(cylinder->heading, 270);
    ASSERT_NE(button, nullptr);
    // Two lifters, the cylinder and the button.
    EXPECT_EQ(board->colliders.Count(), 4);

    board->OnBallEvent(PlayerBall(), HitOn("N:SPEEDCYLINDER", cylinder->collision));
    ASSERT_EQ(cylinder->riders.size(), 1u);
    EXPECT_EQ(cylinder->riders[0], PlayerBall());
}

TEST_F(RaceTriggersTest, SpeedCylinderFiresItsRiderOnceAndDoesNotTakeItBackOn)
{
    Race(6, {MakeMarker("SPEEDCYLINDER", {0, 0, 200})});
    SpeedCylinder* cylinder = nullptr;
    for (int i = 0; i < board->levelObjects.Count() && !cylinder; ++i)
        cylinder = dynamic_cast<SpeedCylinder*>(static_cast<MeshWorld*>(board->levelObjects.Get(i)));
    ASSERT_NE(cylinder, nullptr);
    // A rider resting against the roller's near side: the launch drives it into the roller.
    Ball* ball = PlayerBall();
    // The roller's near surface is at z 200 - 30 = 170. With its radius of 26 the ball's centre
    // goes to 143, which leaves a gap of 1, and its height equals its radius.
    ball->position = Vector(0, ball->radius, 200 - 30 - ball->radius - 1);
    // Boards the ball directly, without a trigger.
    cylinder->Touch(ball);
    int ticks = 0, held = 0;
    // The held count grows while the cylinder holds its rider, so the first tick in which it does
    // not grow is the one that fired. The limit of 400 ends the loop if that does not happen.
    do {
        held = cylinder->heldTicks;
        Tick(1);
        ++ticks;
    } while (cylinder->heldTicks > held && ticks < 400);
    ASSERT_LT(ticks, 400) << "never fired";
    // kLaunchTicks ticks of holding, then the tick that fires.
    EXPECT_EQ(ticks, SpeedCylinder::kLaunchTicks + 1);
    EXPECT_GT(ball->body->velocity.Length(), 0.0f);
    // The launch's own step of the ball touches the roller: that is no boarding.
    EXPECT_TRUE(cylinder->riders.empty());
}

TEST_F(RaceTriggersTest, TimeButtonPaysOnceAndNothingOutsideATimedRace)
{
    // Each of the two flags is enough by itself to stop the payment. 500 is five seconds.
    const struct {
        bool practice, untimed;
        int paid;
    } modes[] = {{false, false, 500}, {true, false, 0}, {false, true, 0}};
    for (const auto& mode : modes) {
        host.practice = mode.practice;
        host.untimed = mode.untimed;
        // Empties the whole marker list, so the new level has one button and not those of the
        // earlier modes.
        level.markers.clear();
        Race(6, {MakeMarker("TIMEBUTTON", {200, 0, 0})});
        TimeButton* button = nullptr;
        for (int i = 0; i < board->levelObjects.Count() && !button; ++i)
            button = dynamic_cast<TimeButton*>(static_cast<MeshWorld*>(board->levelObjects.Get(i)));
        ASSERT_NE(button, nullptr);
        // The clock and the pending time are added, because the payment waits as pending time
        // until a popup moves it.
        const int before = records[0].clock + records[0].PendingTime();
        for (int press = 0; press < 3; ++press)
            board->OnBallEvent(PlayerBall(), HitOn("N:EXTRATIME", button->collision));
        // The button goes down even in the modes that pay nothing.
        EXPECT_TRUE(button->pressed);
        // Paid as pending time, which the EXTRA TIME popup moves onto the clock.
        EXPECT_EQ(records[0].clock + records[0].PendingTime() - before, mode.paid) << "practice " << mode.practice << " untimed " << mode.untimed;
    }
}

// Extra time is set, not added: two sources within the popup's time give five seconds, not
// ten. The race time still counting onto the clock is apart and is never lost.
TEST_F(RaceTriggersTest, TwoExtraTimesAtOnceGiveFiveSecondsAndKeepThePendingRaceTime)
{
    // Two buttons, because one pays a single time and could not show what a second payment does.
    Race(6, {MakeMarker("TIMEBUTTON", {200, 0, 0}), MakeMarker("TIMEBUTTON", {-200, 0, 0})});
    std::vector<TimeButton*> buttons;
    for (int i = 0; i < board->levelObjects.Count(); ++i)
        if (auto* button = dynamic_cast<TimeButton*>(static_cast<MeshWorld*>(board->levelObjects.Get(i))))
            buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 2u);
    records[0].clock = 1000;
    records[0].bonusTime = 3000;   // the race time, not all on the clock yet
    for (TimeButton* button : buttons)
        board->OnBallEvent(PlayerBall(), HitOn("N:EXTRATIME", button->collision));
    EXPECT_EQ(records[0].extraTime, 500) << "five seconds, not ten";
    EXPECT_EQ(records[0].bonusTime, 3000) << "the race time still pending is kept";
    ASSERT_EQ(board->popups.Count(), 2);
    // Steps the popups alone, so the race does not run the clock down meanwhile. Both draw on the
    // same 500, which takes the clock from 1000 to 1500 and not to 2000.
    for (int frame = 0; frame < 400; ++frame)
        for (int i = 0; i < board->popups.Count(); ++i)
            static_cast<Popup*>(board->popups.Get(i))->Update();
    EXPECT_EQ(records[0].extraTime, 0);
    EXPECT_EQ(records[0].clock, 1500) << "the two EXTRA TIME popups move five seconds onto the clock";
    EXPECT_EQ(records[0].bonusTime, 3000) << "the race time is left to its own popup";
    for (int i = 0; i < board->popups.Count(); ++i)
        EXPECT_TRUE(static_cast<Popup*>(board->popups.Get(i))->done) << "no popup stays on with nothing to count";
}

TEST_F(RaceTriggersTest, ExpertJudgesWaitForTheAlertAndShowScores)
{
    host.difficulty = BoardHost::Pipsqueak;   // judges and bell do not need a hard race
    Race(7, {MakeMarker("JUDGE", {-260, 0, 300}), MakeMarker("JUDGE", {-260, 0, 500}), MakeMarker("BELL", {0, 330, 900})});
    BoardLevel5& expert = As<BoardLevel5>();
    ASSERT_EQ(expert.judges.Count(), 2);
    ASSERT_NE(expert.bell, nullptr);
    EXPECT_EQ(Listed(), 1) << "only the bell until the alert";
    EXPECT_NE(At<Judge>(expert.judges, 0)->model, At<Judge>(expert.judges, 1)->model) << "each its own model";

    // The alert is sent twice on purpose: the count must end at the bell and two judges, not five
    // objects.
    board->OnBallEvent(PlayerBall(), Hit("E:ALERTJUDGES"));
    board->OnBallEvent(PlayerBall(), Hit("E:ALERTJUDGES"));
    EXPECT_EQ(Listed(), 3) << "a judge is listed once";
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(At<Judge>(expert.judges, i)->hidden);

    // The score is near the number after "E:SCORE" (0 when none follows): from 1.5 below it
    // to 2 above, within 0..10.
    const struct {
        // For 8 the range is 6.5 to 10. For a missing number the lower end, -1.5, is cut to 0 and
        // the upper is 2.
        const char* trigger;
        float low, high;
    } scores[] = {{"E:SCORE8", 6.5f, 10.0f}, {"E:SCORE", 0.0f, 2.0f}};
    for (const auto& s : scores) {
        // The score varies from one trigger to the next, so twenty rounds test the limits better
        // than one.
        for (int round = 0; round < 20; ++round) {
            board->OnBallEvent(PlayerBall(), Hit(s.trigger));
            for (int i = 0; i < 2; ++i) {
                // std::stof throws on text that does not start with a number, so an empty score
                // fails the test too.
                const float shown = std::stof(At<Judge>(expert.judges, i)->scoreText);
                EXPECT_GE(shown, s.low) << s.trigger;
                EXPECT_LE(shown, s.high) << s.trigger;
            }
        }
    }
}

TEST_F(RaceTriggersTest, BellRingsAndSetsTheExtraTimeAtEveryTouch)
{
    // Makes the second player active before the board is built, so that there is a second ball to
    // ring the bell.
    records[1].inactive = false;
    Race(7, {MakeMarker("BELL", {0, 330, 900})});
    BoardLevel5& expert = As<BoardLevel5>();
    Bell* bell = expert.bell;
    ASSERT_NE(bell, nullptr);
    const int before[] = {records[0].clock + records[0].PendingTime(), records[1].clock + records[1].PendingTime()};
    const int popupsBefore = board->popups.Count();
    for (int touch = 0; touch < 3; ++touch) {
        // Stopped by hand before each touch, so every one of the three has to start the swing
        // anew.
        bell->swing = 0.0f;
        board->OnBallEvent(PlayerBall(0), Hit("E:BELL"));
        EXPECT_EQ(bell->swing, 1.0f) << "touch " << touch;
        EXPECT_EQ(bell->phase, 90.0f);
    }
    board->OnBallEvent(PlayerBall(1), Hit("E:BELL"));
    EXPECT_EQ(board->popups.Count() - popupsBefore, 4) << "a popup at every touch";
    // Unlike the time button, the bell answers each touch, but setting 500 three times still
    // leaves 500. The second player's single touch pays the same.
    EXPECT_EQ(records[0].clock + records[0].PendingTime() - before[0], 500) << "set again, not added";
    EXPECT_EQ(records[1].clock + records[1].PendingTime() - before[1], 500);

    // In a practice race the bell swings but pays nothing.
    host.practice = true;
    // Leaves one bell in the new level. The bell and the board used above belong to the old race
    // and must not be used after the next line.
    level.markers.clear();
    Race(7, {MakeMarker("BELL", {0, 330, 900})});
    const int practiceStart = records[0].clock;
    board->OnBallEvent(PlayerBall(0), Hit("E:BELL"));
    EXPECT_EQ(As<BoardLevel5>().bell->swing, 1.0f);
    EXPECT_EQ(records[0].clock, practiceStart);
}
