// The state machines of the saws, breaking floors, path walkers, hammer, fans, magnifier and
// gluebie on a plain board.

#include "tests/game/board/FolderBoardFixture.h"

#include "engine/core/List.h"
#include "game/fx/GlueDrop.h"
#include "game/fx/SmokeParticle.h"
#include "game/objects/Blockdawg.h"
#include "game/objects/BonkHammer.h"
#include "game/objects/BreakableBridge.h"
#include "game/objects/Fallout.h"
#include "game/objects/Fan.h"
#include "game/objects/Gluebie.h"
#include "game/objects/Magnifier.h"
#include "game/objects/PathSaw.h"
#include "game/objects/SawBlade.h"
#include "game/objects/SmallPathSaw.h"
#include "world/level/MeshWorld.h"
#include "world/physics/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using content::MakeMarker;

// A board that keeps what its objects tell it.
class EventBoard : public Board {
public:
    using Board::Board;
    // The text is copied into a string, so the record stays valid whatever the caller does with
    // its buffer. Order is kept, which lets a test read the latest event from the back.
    void OnObjectEvent(const char* text) override { events.push_back(text); }
    std::vector<std::string> events;
};

// Steps hazards by calling Update on them directly, so a tick here is one call on one object and
// nothing else on the board moves unless the test moves it. Own hands an object to the board
// without listing it, which keeps the board from ticking it a second time.
class HazardsTest : public FolderBoardFixture {
protected:
    // The board deletes the object and its collision copy with its marker objects.
    template <typename Object>
    Object* Own(Object* object)
    {
        board->AttachObject(object);
        board->AttachCollider(object->collision);
        return object;
    }

    EventBoard& MakeEventBoard()
    {
        // The typed pointer is kept because the fixture holds the board as a plain Board.
        // Ownership passes to the fixture before loading, and the returned reference is good until
        // the board is replaced.
        auto* made = new EventBoard(&host);
        board.reset(made);
        board->LoadLevel(WriteLevel().c_str());
        board->Load();
        board->SetupLevel();
        return *made;
    }

    // The top is at height 0 and the piece is 150 deep along z, so bridges placed 150 apart lie
    // edge to edge.
    MeshWorld* BridgePiece() { return Piece("bridge", {Block("bridge", {-150, -12, -75}, {150, 0, 75})}); }
};

// Takes a timer below 100 as the sign of a broken bridge, which saves the test from ticking the
// bridge to see it fall.
bool Cracked(const BreakableBridge* bridge) { return bridge->timer < 100; }

} // namespace

TEST_F(HazardsTest, SawBladeWaitsThenRisesThenCutsAndBreaksOneBridgeOfItsGroup)
{
    level.markers.push_back(MakeMarker("SAW1-BREAK", {0, 0, 0}));
    MakeBoard();
    MeshWorld* piece = BridgePiece();
    // No bridge checks that an empty group does no harm, one is the plain case, and two show that
    // the saw stops after breaking a single bridge.
    for (int bridges : {0, 1, 2}) {
        SCOPED_TRACE(bridges);
        // The saw keeps a pointer to this list, which dies at the end of the pass. That works
        // because a saw is updated only within the pass that made it.
        List group;
        std::vector<BreakableBridge*> made;
        for (int i = 0; i < bridges; ++i) {
            made.push_back(Own(new BreakableBridge(board.get(), Vector(0, 0, 150.0f * float(i)), 0, piece)));
            group.Add(made.back());
        }
        SawBlade* saw = Own(new SawBlade(board.get(), Vector(300, 0, 600)));
        // The number picks the marker: saw 1 takes its break spot from SAW1-BREAK, which must
        // therefore be in the level before the board is made.
        saw->SetNumber(1);
        saw->bridges = &group;
        EXPECT_EQ(saw->breakSpot, Vector(0, 0, 0));
        for (int tick = 0; tick < 20; ++tick)
            EXPECT_TRUE(saw->Update());
        EXPECT_EQ(saw->sink, 500.0f) << "a saw never alerted stays down";
        EXPECT_EQ(saw->spinSpeed, 0.0f);
        saw->Alert();
        // 150 ticks are enough for both the rise from 500 to 0 and the spin's climb to 15. The saw
        // must not move along its line yet, as that waits for Activate.
        for (int tick = 0; tick < 150; ++tick)
            saw->Update();
        EXPECT_EQ(saw->sink, 0.0f);
        EXPECT_NEAR(saw->spinSpeed, 15.0f, 0.01f);
        EXPECT_EQ(saw->position, Vector(300, 0, 600)) << "it rises where it waits";
        saw->Activate();
        int ticks = 0;
        while (saw->Update() && ticks < 1000)
            ++ticks;
        EXPECT_LT(saw->position.z, 600.0f - 5000.0f) << "it runs out of the level";
        int cracked = 0;
        for (BreakableBridge* bridge : made)
            cracked += Cracked(bridge);
        EXPECT_EQ(cracked, bridges > 0 ? 1 : 0);
        // The flag is set even when the group was empty, so it means the saw has passed its break
        // spot, not that something cracked.
        EXPECT_TRUE(saw->bridgeBroken);
    }
}

TEST_F(HazardsTest, SawBladeBreaksTheBallsInItsCutLineOnly)
{
    const struct {
        int number;
        Vector ball;
        bool broken;
    } cases[] = {
        {1, {310, 26, 300}, true},    // 10 across saw 1's line
        {1, {360, 26, 300}, false},   // 60 across: beside it
        {2, {0, 26, 590}, true},      // saw 2 cuts along x
        {2, {0, 26, 640}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // A fresh board for each case keeps the earlier case's ball and saw out of this one.
        MakeBoard();
        SawBlade* saw = Own(new SawBlade(board.get(), c.number == 1 ? Vector(300, 0, 600) : Vector(-300, 0, 600)));
        saw->SetNumber(c.number);
        Ball* ball = AddBall(c.ball);
        saw->Alert();
        // Activate follows Alert at once, so the saw sets off without the long rise the test above
        // gives it.
        saw->Activate();
        for (int tick = 0; tick < 60 && !ball->finished; ++tick)
            saw->Update();
        EXPECT_EQ(ball->finished, c.broken);
    }
}

TEST_F(HazardsTest, BreakableBridgeCracksHangsAndFallsAwayOnce)
{
    MakeBoard();
    for (float sign : {1.0f, -1.0f}) {
        BreakableBridge* bridge = Own(new BreakableBridge(board.get(), Vector(0, 0, 300), 90, BridgePiece()));
        bridge->tiltSign = sign;
        EXPECT_TRUE(bridge->Update());
        EXPECT_EQ(bridge->position.y, 0.0f) << "whole until it breaks";
        bridge->Break();
        // The repeated call must not list the bridge twice, nor tilt or lower it further: the
        // checks below still want a single 10 degrees and a drop of 6.
        bridge->Break();
        int listed = 0;
        for (int i = 0; i < board->levelObjects.Count(); ++i)
            listed += board->levelObjects.Get(i) == bridge;
        EXPECT_EQ(listed, 1);
        EXPECT_EQ(bridge->tilt, -10.0f * sign);
        EXPECT_EQ(bridge->position.y, -6.0f);
        // 49 ticks leave the bridge hanging, and the single update after them is the fiftieth, on
        // which it must start to fall.
        for (int tick = 0; tick < 49; ++tick)
            bridge->Update();
        EXPECT_EQ(bridge->position.y, -6.0f) << "it hangs 50 ticks";
        bridge->Update();
        EXPECT_LT(bridge->position.y, -6.0f);
        int ticks = 0;
        while (bridge->Update() && ticks < 2000)
            ++ticks;
        EXPECT_LT(bridge->position.y, -20000.0f);
        // Break put the bridge on the board's list, but the test ticks it by hand, so it also has
        // to take it off.
        board->levelObjects.Remove(bridge);
    }
}

TEST_F(HazardsTest, PathSawFollowsItsPathDivingAndSurfacingAndKeepsDivingAtItsEnd)
{
    Path("SAWPATH", {{0, 0, 0}, {200, 0, 0}, {200, 0, 200}});
    MakeBoard();
    MeshWorld* piece = Piece("saw", {Block("N:SAWTEETH", {-5, -80, -80}, {5, 0, 80})});
    PathSpline* path = board->levelWorld->FindPath("SAWPATH");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(PathSaw::Create(board.get(), Vector(), piece, nullptr), nullptr) << "no path, no saw";
    PathSaw* saw = Own(PathSaw::Create(board.get(), Vector(0, 50, 0), piece, path));
    for (int tick = 0; tick < 10; ++tick)
        saw->Update();
    EXPECT_EQ(saw->pathParameter, 0.0f) << "inactive";
    saw->active = true;
    saw->Update();
    EXPECT_EQ(saw->state, PathSaw::Up) << "its first tick ends the first rise";
    // Three points make two segments, so the parameter runs from 0 to 2. At 0.02 a tick the whole
    // path takes about 100 ticks.
    EXPECT_NEAR(saw->pathParameter, 0.02f, 1e-6f);
    std::vector<int> lengths;   // ticks spent in each state, in order
    int state = saw->state, ticks = 0;
    for (int tick = 0; tick < 400; ++tick) {
        saw->Update();
        ++ticks;
        // A length is stored when the state changes, so the list holds finished states only. The
        // tick on which the saw enters a new state is counted to the one before.
        if (saw->state != state) {
            lengths.push_back(ticks);
            state = saw->state;
            ticks = 0;
        }
    }
    ASSERT_GE(lengths.size(), 4u);
    EXPECT_EQ(lengths[0], 1);                               // up
    EXPECT_TRUE(lengths[1] == 37 || lengths[1] == 38);      // diving to -100
    EXPECT_EQ(lengths[2], 2);                               // down
    EXPECT_TRUE(lengths[3] == 27 || lengths[3] == 28);      // surfacing
    EXPECT_EQ(saw->position.y, 50.0f) << "its height rides on the marker's";
    // At the end it stays put and still dives and surfaces.
    saw->pathParameter = 2.5f;
    const Vector end = saw->position;
    int moves = 0;
    float height = saw->height;
    for (int tick = 0; tick < 80; ++tick) {
        saw->Update();
        moves += saw->height != height;
        height = saw->height;
    }
    EXPECT_EQ(saw->position, end);
    // A full cycle is about 67 ticks, of which only the one up and two down hold the height still.
    // So 80 ticks must show well over 40 changes.
    EXPECT_GT(moves, 40);
}

TEST_F(HazardsTest, SmallSawStaysUnseenUntilActiveThenDropsTheFalloutAndSinksAway)
{
    Path("SMALLSAWPATH", {{0, 0, 0}, {100, 0, 0}});
    MakeBoard();
    MeshWorld* piece = Piece("saw", {Block("N:SAWTEETH", {-5, -80, -80}, {5, 0, 80})});
    MeshWorld* floor = Piece("fallout", {Block("fallout", {-150, -20, -150}, {150, 0, 150})});
    PathSpline* path = board->levelWorld->FindPath("SMALLSAWPATH");
    Fallout* fallout = Own(new Fallout(board.get(), Vector(100, 0, 0), floor));
    EXPECT_EQ(SmallPathSaw::Create(board.get(), Vector(), piece, path, nullptr), nullptr) << "no fallout, no saw";
    EXPECT_EQ(SmallPathSaw::Create(board.get(), Vector(), piece, nullptr, fallout), nullptr) << "no path, no saw";
    SmallPathSaw* saw = Own(SmallPathSaw::Create(board.get(), Vector(), piece, path, fallout));
    // The saw starts 100 below its path, and it is hidden as well until it is made active.
    EXPECT_EQ(saw->height, -100.0f);
    for (int tick = 0; tick < 10; ++tick) {
        EXPECT_TRUE(saw->Update());
        EXPECT_TRUE(fallout->Update());
    }
    EXPECT_TRUE(saw->hidden);
    EXPECT_EQ(fallout->position.y, 0.0f) << "a fallout waits for its saw";
    saw->active = true;
    saw->Update();
    EXPECT_FALSE(saw->hidden);
    int ticks = 0;
    while (saw->state != SmallPathSaw::kFallingAway && ticks < 100) {
        saw->Update();
        ++ticks;
    }
    // The end of the segment is at 1: fourteen steps reach 0.98 and the fifteenth 1.05. That step
    // falls in the eighth tick, and one tick ran before the loop, which leaves 7.
    EXPECT_EQ(ticks, 7) << "0.07 a step, two steps a tick, over one path segment: 15 steps in all";
    // Reaching the end is what releases the fallout, and the speed shows that it has been let go
    // before its own next update.
    EXPECT_EQ(fallout->fallSpeed, 1.0f);
    while (saw->Update() && ticks < 2000)
        ++ticks;
    EXPECT_LT(saw->height, -50000.0f);
    while (fallout->Update() && ticks < 4000)
        ++ticks;
    EXPECT_LT(fallout->position.y, -50000.0f);
}

TEST_F(HazardsTest, BlockdawgWalksItsPathAndStampsOnceForAnyBallNearIt)
{
    Path("DAWGPATH1", {{0, 0, 0}, {400, 0, 0}});
    // The path closes on itself with five points, so its parameter runs from 0 to 4. The start
    // varies, hence the range checked below instead of one value.
    Path("DAWGPATH2", {{0, 0, 0}, {400, 0, 0}, {400, 0, 400}, {0, 0, 400}, {0, 0, 0}});
    MakeBoard();
    MeshWorld* piece = Piece("dawg", {Block("dawg", {-40, 20, -45}, {40, 90, 45})});
    EXPECT_EQ(Blockdawg::Create(board.get(), Vector(), piece, nullptr), nullptr);
    Blockdawg* shortWalk = Own(Blockdawg::Create(board.get(), Vector(), piece, board->levelWorld->FindPath("DAWGPATH1")));
    EXPECT_EQ(shortWalk->pathParameter, 0.0f) << "a two-point path starts at its beginning";
    Blockdawg* dawg = Own(Blockdawg::Create(board.get(), Vector(), piece, board->levelWorld->FindPath("DAWGPATH2")));
    EXPECT_GE(dawg->pathParameter, 0.0f);
    EXPECT_LT(dawg->pathParameter, 3.0f);
    // The player's ball is put far away so that it cannot set off a stamp during the walk.
    PlayerBall()->position = Vector(5000, 26, 5000);
    float walked = 0.0f;
    for (int tick = 0; tick < 200; ++tick) {
        const Vector before = dawg->position;
        dawg->Update();
        walked += (dawg->position - before).Length();
        EXPECT_LE(dawg->pathParameter, 4.0f);
    }
    EXPECT_GT(walked, 100.0f);
    EXPECT_FALSE(dawg->stamping);
    // A ball with no player comes within 200.
    AddBall(dawg->position + Vector(150, 0, 0));
    dawg->Update();
    EXPECT_TRUE(dawg->stamping);
    const Vector stampedAt = dawg->position;
    // The ball stays in range for all 30 ticks, so a second stamp would have had its chance. The
    // count of 18 stars below shows there was none.
    for (int tick = 0; tick < 30; ++tick)
        dawg->Update();
    EXPECT_TRUE(dawg->stamped);
    EXPECT_EQ(dawg->hop, 0.0f);
    EXPECT_EQ(dawg->position, stampedAt) << "it stays down";
    EXPECT_EQ(EffectsOf<Particle>(), 18) << "one ring of stars";
}

TEST_F(HazardsTest, BonkHammerHidesUntilCalledThenChasesAndStrikesTheBallInItsArea)
{
    for (const char* name : {"HAMMERAREA1", "HAMMERAREA2", "HAMMERAREA3", "HAMMERAREA4"})
        level.markers.push_back(MakeMarker(name, {0, 0, 0}));
    // The four corners were just added, so they are counted back from the end of the list. They
    // span x from -400 to 400 and z from -100 to 900.
    level.markers[level.markers.size() - 4].position = {-400, 0, -100};
    level.markers[level.markers.size() - 3].position = {400, 0, -100};
    level.markers[level.markers.size() - 2].position = {-400, 0, 900};
    level.markers[level.markers.size() - 1].position = {400, 0, 900};
    level.markers.push_back(MakeMarker("HAMMERSAFESMACK", {0, 0, 800}));
    // The hammer's constructor is given no mesh, so this piece has to exist under its name before
    // the hammer is built. IMPACT marks the underside of the head, the point from which the blow's
    // reach is measured.
    Piece("levels\\level5-bonk",
          {Block("handle", {-10, -10, -170}, {10, 10, 0}), Block("head", {-50, -40, -240}, {50, 40, -170})},
          {MakeMarker("IMPACT", {0, -40, -205})});
    EventBoard& events = MakeEventBoard();
    BonkHammer* hammer = Own(new BonkHammer(board.get(), Vector(0, 0, 600)));
    PlayerBall()->position = Vector(3000, 26, 3000);
    for (int tick = 0; tick < 20; ++tick)
        hammer->Update();
    EXPECT_EQ(hammer->depth, BonkHammer::kHiddenDepth);
    hammer->CallHammer();
    // A second call while the hammer is already coming must not announce it again, so a single
    // BONKPOPUP is expected.
    hammer->CallHammer();
    EXPECT_EQ(events.events, std::vector<std::string>{"BONKPOPUP"});
    for (int tick = 0; tick < 60; ++tick) {
        hammer->Update();
        EXPECT_GE(hammer->depth, 135);
    }
    EXPECT_LE(hammer->depth, 150) << "150 below until the chase";
    hammer->Chase();
    EXPECT_EQ(hammer->attackState, BonkHammer::Swinging);
    EXPECT_EQ(hammer->headTarget, Vector(0, 0, 600)) << "the first blow falls where it stands";

    // The blow breaks a ball within 80 of the impact point, where the hammer stands as it falls,
    // into three pieces.
    Ball* ball = PlayerBall();
    // The marker is in the model's own space and has to go through the hammer's transform to give
    // a world point. It is taken before the update that lands the blow, because the hammer
    // compares with that same point.
    Vector impact = hammer->FindMarker("IMPACT");
    TransformPoint(impact, hammer->transform->Data());
    ball->position = impact + Vector(30, 0, 0);
    // Puts the swing just short of its end, so that a single update lands the blow.
    hammer->swingAngle = 89.0f;
    hammer->Update();
    EXPECT_EQ(hammer->impact, impact);
    EXPECT_TRUE(ball->finished);
    EXPECT_EQ(board->extraBalls.Count(), 3);
    EXPECT_EQ(events.events.back(), "BONKBASH");
    // The broken ball is made whole again by hand, shake included, so that the hammer can pick it
    // as its next target.
    ball->finished = false;
    ball->shakeTicks = 0;

    // A ball at rest in the area: the next blow aims at it, the head stopping 200 short.
    ball->position = Vector(100, 26, 200);
    ball->body->velocity = Vector();
    int ticks = 0;
    while (hammer->attackState != BonkHammer::Swinging && ticks < 400) {
        hammer->Update();
        ++ticks;
    }
    // With no velocity the ball's predicted place is where it already is, so the handle's target
    // must match its position exactly.
    EXPECT_EQ(hammer->handleTarget, ball->position);
    const Vector head = hammer->headTarget - ball->position;
    EXPECT_NEAR(head.Length(), 200.0f, 0.5f);
    EXPECT_EQ(hammer->depth, 0);

    // Predictions that all leave the area: the safe smack point.
    hammer->attackState = BonkHammer::Lifting;
    hammer->swingAngle = 5.0f;
    ball->body->velocity = Vector(100, 0, 0);
    hammer->Update();
    EXPECT_EQ(hammer->handleTarget, Vector(0, 0, 800));
}

TEST_F(HazardsTest, FanWakesForAnyNearBallAndBlowsAlongItsAxis)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    // The range ends somewhere between 540 and 600. The middle case shows that a ball still fading
    // in wakes the fan like any other.
    const struct {
        Vector ball;
        bool respawning;
        bool wakes;
    } wakes[] = {{{-540, 26, 0}, false, true}, {{-540, 26, 0}, true, true}, {{-600, 26, 0}, false, false}};
    for (const auto& c : wakes) {
        Fan* fan = Own(new Fan(board.get(), Vector(0, 0, 0), 0));
        ball->position = c.ball;
        ball->fadingIn = c.respawning;
        fan->Update();
        EXPECT_EQ(!fan->off, c.wakes) << c.ball.x << " " << c.respawning;
    }
    ball->fadingIn = false;

    // Heading 0 blows toward -x; a ball on the axis gets the full push.
    Fan* fan = Own(new Fan(board.get(), Vector(0, 0, 0), 0));
    // Starts the fan running at once, without a ball having to wake it first.
    fan->Reset(false);
    ball->position = Vector(-300, 26, 0);
    ball->wind = Vector();
    fan->Update();
    EXPECT_NEAR(ball->wind.x, -3.25f, 1e-4f);
    EXPECT_NEAR(ball->wind.z, 0.0f, 1e-5f);
    // Wind is cleared before each measurement, so what is read afterwards comes from that one
    // update.
    ball->wind = Vector();
    ball->position = Vector(-300, 26, 260);
    fan->Update();
    EXPECT_EQ(ball->wind, Vector()) << "too far from the axis";

    Fan* slow = Own(new Fan(board.get(), Vector(0, 0, 2000), 0));
    slow->slow = true;
    slow->Reset(false);
    float fastest = 0.0f, slowest = 1e9f;
    for (int tick = 0; tick < 600; ++tick) {
        slow->Update();
        fan->Update();
        fastest = std::max(fastest, slow->speed);
        // The fan is still gathering speed at first, so its lowest speed is taken only after 300
        // ticks, when it should be within its cycle.
        if (tick > 300)
            slowest = std::min(slowest, fan->speed);
    }
    EXPECT_LE(fastest, 8.0f);
    EXPECT_GE(slowest, 31.0f) << "a fan's speed cycles between 31 and 61";
    EXPECT_EQ(fan->depth, 0.0f);

    fan->stopping = true;
    for (int tick = 0; tick < 2000 && !fan->off; ++tick)
        fan->Update();
    EXPECT_TRUE(fan->off);
    // The fan turns off only after it has sunk out of sight, so both the flag and the depth are
    // checked.
    EXPECT_GE(fan->depth, Fan::kHiddenDepth);
}

TEST_F(HazardsTest, ArenaFanPushGrowsWithItsSpeedUpToThirtyOne)
{
    host.arenaMode = true;
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->position = Vector(-300, 26, 0);
    // The tick speeds the fan up by 0.2 before it blows.
    for (float speed : {0.0f, 15.3f, 30.8f, 40.0f}) {
        Fan* fan = Own(new Fan(board.get(), Vector(0, 0, 0), 0));
        fan->Reset(false);
        fan->speed = speed;
        ball->wind = Vector();
        fan->Update();
        // Full push is 3.25 * 2.75 = 8.94. A start of 15.3 becomes 15.5, half of 31, and gives
        // 4.47; 30.8 just reaches the full push, and 40 is capped there.
        EXPECT_NEAR(-ball->wind.x, 3.25f * 2.75f * std::min(speed + 0.2f, 31.0f) / 31.0f, 1e-3f) << speed;
    }
}

TEST_F(HazardsTest, MagnifierBurnsOnlyOverItsTargetUntilTheBallBreaks)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->position = Vector(0, 26, 0);
    // The glass is a local object that the board does not own, so it is gone before the fixture's
    // board is.
    Magnifier glass(board.get(), Vector(1000, 100, 0));
    glass.HeatOn(ball);
    glass.HeatOn(ball);
    EXPECT_EQ(glass.targets.Count(), 1);
    EXPECT_NE(glass.targetTilt, Magnifier::kUpright) << "the first target turns it over";
    glass.Update();
    EXPECT_EQ(ball->sizzle, 0.0f) << "too far to burn";
    EXPECT_LE(glass.velocity.Length(), 6.0f);
    glass.position = Vector(0, 100, 0);
    // Clears the drift gathered on the way, so the glass stays over the ball while it burns.
    glass.velocity = Vector();
    int ticks = 0;
    while (!ball->finished && ticks < 100) {
        glass.Update();
        ++ticks;
        if (!ball->finished) {
            EXPECT_TRUE(ball->burning);
        }
    }
    // After 44 ticks the heat is 44 * 0.025 = 1.1, which is not yet past the limit. The next tick
    // makes it 1.125 and the ball breaks.
    EXPECT_EQ(ticks, 45) << "0.025 a tick past 1.1";
    EXPECT_EQ(ball->sizzle, 0.0f);
    // A broken ball is dropped from the targets, so the glass does not hold on to it after the
    // board deletes it.
    EXPECT_EQ(glass.targets.Count(), 0);
    EXPECT_EQ(EffectsOf<SmokeParticle>(), 24);
}

TEST_F(HazardsTest, GluebiePulsesDripsAtEachPeakAndHoldsStillWhileBusy)
{
    MakeBoard();
    Gluebie* gluebie = Own(new Gluebie(board.get(), Piece("gluebie", {Block("gluebie", {-50, -50, -50}, {50, 50, 50})})));
    gluebie->position = Vector(0, 0, 300);
    // Both start outside the range of the squash, so the first update replaces them and the
    // extremes come from the gluebie alone.
    float lowest = 2.0f, highest = 0.0f;
    for (int tick = 0; tick < 1500; ++tick) {
        gluebie->Update();
        lowest = std::min(lowest, gluebie->squash);
        highest = std::max(highest, gluebie->squash);
    }
    // The centre is worked out in the update from the position set above, 55 higher.
    EXPECT_EQ(gluebie->centre, Vector(0, 55, 300));
    EXPECT_EQ(lowest, 0.5f);
    EXPECT_EQ(highest, 1.0f);
    const int drops = EffectsOf<GlueDrop>();
    EXPECT_GT(drops, 2);
    gluebie->busy = true;
    const float squash = gluebie->squash;
    for (int tick = 0; tick < 200; ++tick)
        gluebie->Update();
    // A busy gluebie may stay at the squash it had or rest at its lowest, 0.5. Either way it
    // reaches no new peak, so the number of drops must not change.
    EXPECT_TRUE(gluebie->squash == squash || gluebie->squash == 0.5f);
    EXPECT_EQ(EffectsOf<GlueDrop>(), drops);
}
