// The races' own mechanisms from Warm-Up to Expert, each on the fixture level.

#include "tests/game/courses/races/RaceFixture.h"

#include "engine/core/Random.h"
#include "game/courses/races/BoardLevel2.h"
#include "game/courses/races/BoardLevel3.h"
#include "game/courses/races/BoardLevel4.h"
#include "game/courses/races/BoardLevel5.h"
#include "game/courses/races/BoardLevelCascade.h"
#include "game/courses/races/BoardLevelUp.h"
#include "game/courses/parts/Turning.h"
#include "game/fx/TarBubble.h"
#include "game/objects/BonkHammer.h"
#include "game/objects/BreakableBridge.h"
#include "game/objects/ClothFlag.h"
#include "game/objects/Fan.h"
#include "game/objects/Gluebie.h"
#include "game/objects/SawBlade.h"
#include "game/objects/VacuumTube.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using content::MakeMarker;

// The tests put a mechanism's fields into a known state, send a trigger by its part name through
// OnBallEvent, and then step either the whole board or just the mechanism. Stepping the mechanism
// alone keeps the ball's own movement out of the numbers being checked.
class RaceMechanismsTest : public RaceFixture {
protected:
    // The tolerance applies to x, y and z separately, not to the distance between the points.
    static void ExpectNear(const Vector& a, const Vector& b, float within = 0.01f)
    {
        EXPECT_NEAR(a.x, b.x, within);
        EXPECT_NEAR(a.y, b.y, within);
        EXPECT_NEAR(a.z, b.z, within);
    }
};

} // namespace

TEST_F(RaceMechanismsTest, BumperKicksSidewaysWithinItsSpeedsAndLightsUp)
{
    // The part has to be in the level before Race, which writes the level to disk.
    level.root.parts.push_back(FlatPart("N:BUMPER3", 300, 300, 0, 30));
    Race(2);
    BumperSet& bumpers = As<BoardLevelCascade>().bumpers;
    // Eight bumpers exist although the level has a part for just one. The assertion also guards
    // the glow indexes 0 to 7 used below.
    ASSERT_EQ(bumpers.Count(), 8);
    EXPECT_EQ(bumpers.parts[2].size(), 1u) << "the level's N:BUMPER3 part";
    // The rule is four times the horizontal speed, held within 5 to 10, with the vertical part
    // dropped. (3, 2, 4) has horizontal speed 5, so 20 is cut to 10 and gives (6, 0, 8). (0.3, 5,
    // 0.4) has 0.5, so 2 is raised to 5 and gives (3, 0, 4). (1, -3, 1) has about 1.41, and 5.66
    // is within the limits, so it becomes (4, 0, 4). The lower-case row shows that case does not
    // matter in the name.
    const struct {
        Vector before;
        const char* part;
        Vector after;
        int lit;   // 0: none
    } cases[] = {
        {{0, 0, 0}, "N:BUMPER1", {0, 0, 0}, 1},           // at rest: no kick, but it lights
        {{3, 2, 4}, "N:BUMPER3", {6, 0, 8}, 3},           // fast: held at 10, no vertical part
        {{0.3f, 5, 0.4f}, "n:bumper2", {3, 0, 4}, 2},     // slow: raised to 5
        {{1, -3, 1}, "N:BUMPER8", {4, 0, 4}, 8},          // in between: four times as fast
        {{1, 0, 0}, "N:BUMPER9", {5, 0, 0}, 0},           // kicks, lights nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        // Clears the light left by the previous row, so that the loop below can demand darkness
        // from the bumpers that were not hit.
        std::fill(bumpers.glow.begin(), bumpers.glow.end(), 0.0f);
        PlayerBall()->body->velocity = c.before;
        board->OnBallEvent(PlayerBall(), Hit(c.part));
        ExpectNear(PlayerBall()->body->velocity, c.after);
        // Bumper names count from 1 and the glow values from 0.
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(bumpers.glow[size_t(k - 1)], k == c.lit ? 1.0f : 0.0f) << k;
    }
    bumpers.glow[0] = 1.0f;
    // Ten fades take the glow from 1 to 0.5, which is 0.05 a tick.
    for (int tick = 0; tick < 10; ++tick)
        bumpers.Fade();
    EXPECT_NEAR(bumpers.glow[0], 0.5f, 1e-4f);
    // This makes 21 fades in all. Twenty steps of 0.05 may leave a rounding remainder, and the
    // exact comparison with zero requires the value to stop there and not go negative.
    for (int tick = 0; tick < 11; ++tick)
        bumpers.Fade();
    EXPECT_EQ(bumpers.glow[0], 0.0f) << "out within the twentieth tick";
}

TEST_F(RaceMechanismsTest, SwingingBridgeRunsItsCycleAndOnlyTheRisingBridgeCarries)
{
    Race(3, {MakeMarker("BRIDGE", {400, 0, 0})});
    SwingingBridge& bridge = As<BoardLevel2>().bridge;
    EXPECT_EQ(board->colliders.Count(), 1);
    EXPECT_EQ(bridge.pivot, Vector(400, 0, 0));
    // Up 50 ticks, lowering 15, down 125, raising 90, then up 75.
    const int ends[] = {50, 65, 190, 280, 355};
    // The tick count runs on through the whole cycle, so the expected ends are running totals: 50,
    // 50 + 15 = 65, 65 + 125 = 190, 190 + 90 = 280 and 280 + 75 = 355.
    int tick = 0, previous = bridge.state;
    for (int end : ends) {
        // The limit of 1000 makes a bridge that stops changing state fail the test instead of
        // hanging it.
        while (bridge.state == previous && tick < 1000) {
            bridge.Update(*board);
            ++tick;
        }
        EXPECT_EQ(tick, end) << "state " << previous;
        previous = bridge.state;
    }
    // The transform is the swing about z then the pivot.
    Matrix want = RotationAbout(Axis::Z, -bridge.angle);
    // The translation is applied after the rotation, so the mesh turns about its own origin and
    // that origin then lands on the pivot.
    want.Translate(400, 0, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(bridge.world->transform->m[i], want.m[i], 1e-4f);

    Ball* ball = PlayerBall();
    // Halfway along the deck, which covers x 0 to 400, and 200 from the pivot at x 400.
    ball->position = Vector(200, 60, 0);
    for (int state : {SwingingBridge::Up, SwingingBridge::Lowering, SwingingBridge::Down, SwingingBridge::Raising}) {
        SCOPED_TRACE(state);
        // The flag is cleared so that a touch from the previous state cannot carry the ball in
        // this one.
        ball->touchFlags[SwingingBridge::kRideFlag] = 0;
        bridge.state = state;
        bridge.angle = 20.0f;
        bridge.timer = 10;
        const Vector before = ball->position;
        // The touch goes before the update, since it is the update that follows a touch which may
        // move the ball.
        board->OnBallEvent(ball, Hit("N:BRIDGE"));
        bridge.Update(*board);
        // While rising, the ball gets one tick's turn of 0.5 about the same pivot as the deck. In
        // the other three states its position has to be exactly unchanged.
        if (state == SwingingBridge::Raising)
            ExpectNear(ball->position, TurnedAbout(before, bridge.pivot, Axis::Z, -0.5f), 1e-3f);
        else
            EXPECT_EQ(ball->position, before);
    }
}

TEST_F(RaceMechanismsTest, BridgeStopsWhenTheOnlyPlayerIsOutOfTimeAndNoCollideBridgeIsNotSolid)
{
    Race(3, {MakeMarker("BRIDGE(NOCOLLIDE)", {400, 0, 0}), MakeMarker("BRIDGE", {900, 0, 0})});
    BoardLevel2& race = As<BoardLevel2>();
    EXPECT_EQ(board->colliders.Count(), 0) << "drawn, but balls roll through";
    EXPECT_EQ(race.bridge.pivot, Vector(400, 0, 0)) << "a second bridge marker is ignored";
    EXPECT_EQ(board->attachedObjects.Count(), 1);
    Tick(5);
    // The timer is read after five live ticks and compared after five more with the ball frozen,
    // so equality means that the cycle stood still.
    const int timer = race.bridge.timer;
    PlayerBall()->frozen = true;
    Tick(5);
    EXPECT_EQ(race.bridge.timer, timer);
}

TEST_F(RaceMechanismsTest, StuckBallSinksInTarWithBubblesAndRespawns)
{
    Race(4, {MakeMarker("TarBubble1", {0, 0, 0})});
    BoardLevel3& race = As<BoardLevel3>();
    EXPECT_EQ(race.tarAndGlue.bubblePoints.Count(), 1);
    Tick(10);
    Ball* ball = PlayerBall();
    // The depth is measured from where the ball was when it touched the tar, so this is read
    // before the event.
    const float entry = ball->position.y;
    board->OnBallEvent(ball, Hit("N:TARPIT"));
    ASSERT_TRUE(ball->stuck);
    // Removes the effects from the first ten ticks, so the count at the end covers the sinking
    // alone.
    board->effects.DeleteAll();
    // 0.25 a tick: gone once 2.5 radii (65 for this ball) below where it went in.
    int ticks = 0;
    while (ball->stuck && ticks < 400) {
        board->Update();
        ++ticks;
        // On the last pass the ball has been freed and put back, so its depth is compared just
        // while it is stuck.
        if (ball->stuck) {
            EXPECT_NEAR(ball->position.y, entry - 0.25f * float(ticks), 1e-3f);
        }
    }
    // After 260 ticks the ball is exactly 260 * 0.25 = 65 down. It has to be below that, which
    // takes one tick more.
    EXPECT_EQ(ticks, 261);
    EXPECT_EQ(records[0].brokenBalls, 1);
    EXPECT_TRUE(ball->reports);
    EXPECT_GT(EffectsOf<TarBubble>(), 5) << "bubbles rose around it";
}

TEST_F(RaceMechanismsTest, LevelWithoutBubblePointsMakesNoBubbles)
{
    Race(4);
    // The tar is stepped directly, without the rest of the board, for longer than the whole
    // sinking in the test above.
    for (int tick = 0; tick < 400; ++tick)
        As<BoardLevel3>().tarAndGlue.Update(*board);
    EXPECT_EQ(EffectsOf<TarBubble>(), 0);
}

TEST_F(RaceMechanismsTest, TwoGluebiesSlowABallTwiceAndGlueNoMoreThanThirtyBlobs)
{
    // Both gluebies stand on the same spot, so one ball position is within reach of the two.
    Race(4, {MakeMarker("GLUEBIE1", {0, 0, 300}), MakeMarker("GLUEBIE2", {0, 0, 300})});
    TarAndGlue& glue = As<BoardLevel3>().tarAndGlue;
    ASSERT_EQ(glue.gluebies.Count(), 2);
    EXPECT_EQ(board->levelObjects.Count(), 2);
    EXPECT_EQ(board->colliders.Count(), 0) << "balls pass through gluebies";
    board->Update();   // the gluebies place their centres
    Ball* ball = PlayerBall();
    ball->position = Vector(0, 55, 300);
    ball->body->velocity = Vector(10, 0, 0);
    // Stepping the glue alone leaves the velocity free of rolling and gravity. Each gluebie takes
    // 5 percent in turn: 10 becomes 9.5 and then 9.025.
    glue.Update(*board);
    EXPECT_FLOAT_EQ(ball->body->velocity.x, 10.0f * 0.95f * 0.95f);
    // Two gluebies add six blobs in one update.
    EXPECT_EQ(ball->glueBlobs.size(), 6u);
    EXPECT_TRUE(ball->boardFlag);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(static_cast<Gluebie*>(glue.gluebies.Get(i))->busy);
    // At six an update, eleven updates would give 66 blobs, so the count has to have been stopped
    // by the limit.
    for (int tick = 0; tick < 10; ++tick)
        glue.Update(*board);
    EXPECT_EQ(ball->glueBlobs.size(), size_t(TarAndGlue::kMaxGlueBlobs));

    ball->playerNumber = -1;   // a bad ball is never glued
    ball->glueBlobs.clear();
    ball->body->velocity = Vector(10, 0, 0);
    glue.Update(*board);
    EXPECT_EQ(ball->body->velocity.x, 10.0f);
    EXPECT_TRUE(ball->glueBlobs.empty());
    // The flag was true after the first update, so an update in which no gluebie holds the ball
    // clears it.
    EXPECT_FALSE(ball->boardFlag);
}

TEST_F(RaceMechanismsTest, DizzyLeavesOutGluebiesAndSlowsTheSwirlOnPipsqueak)
{
    const struct {
        int difficulty;
        int gluebies;
        float swirlStep;
    } cases[] = {{BoardHost::Pipsqueak, 0, 0.25f}, {BoardHost::Normal, 1, 0.5f}, {BoardHost::Frenzied, 1, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // The difficulty is set before Race because it decides which gluebies are built.
        host.difficulty = c.difficulty;
        // Race adds markers to the shared level, so each row starts from an empty one and puts
        // back a start and a floor.
        level = content::WorldFile();
        level.markers.push_back(MakeMarker("START1-1", {0, 0, 0}));
        level.root.parts.push_back(FlatPart("floor", 0, 0, 0, 400));
        Race(4, {MakeMarker("GLUEBIE", {0, 0, 300}), MakeMarker("SWIRL", {0, -100, 900})});
        BoardLevel3& race = As<BoardLevel3>();
        EXPECT_EQ(race.tarAndGlue.gluebies.Count(), c.gluebies);
        // One update from a fresh board, so the angle equals a single step: 0.25 on Pipsqueak and
        // 0.5 on the two others.
        board->Update();
        EXPECT_EQ(race.swirlAngle, c.swirlStep);
    }
}

TEST_F(RaceMechanismsTest, SwirlCarriesTheBallRollingOnItAndWheelEmbedSetsItBack)
{
    // The swirl's top lies just above the floor under the start.
    Race(4, {MakeMarker("SWIRL", {-100, 1, 0}), MakeMarker("WATERWHEEL", {0, -200, 600})});
    BoardLevel3& race = As<BoardLevel3>();
    Ball* ball = PlayerBall();
    // Gives the ball time to settle on the swirl before the first angle is taken.
    Tick(30);
    const Vector r = ball->position - race.swirlCentre;
    const float start = std::atan2(r.z, r.x);
    Tick(20);
    const Vector s = ball->position - race.swirlCentre;
    // The earlier angle minus the later one, in degrees, so the swirl's direction of turn comes
    // out positive. Twenty ticks of 0.5 make 10 degrees, and the check allows one tick less, 9.5.
    const float turned = (start - std::atan2(s.z, s.x)) * 180.0f / 3.1415927f;
    // Carried round at least as far as the swirl turned; the pull on its velocity adds to it.
    EXPECT_GT(turned, 20 * 0.5f - 0.5f);
    EXPECT_GT(ball->boardValues[BoardLevel3::kSwirlSpeedValue], 0);
    EXPECT_EQ(ball->boardValues[BoardLevel3::kSwirlLeaveValue], 5);

    ball->position = Vector(0, 26, 400);
    // The ball is nowhere near the wheel: the part name in the hit is enough to set it back. The
    // result is a teleport request and its target, a turn of -5 about the wheel's x axis.
    board->OnBallEvent(ball, Hit("N:WHEELEMBED"));
    EXPECT_TRUE(ball->teleport);
    ExpectNear(ball->teleportPoint, TurnedAbout(Vector(0, 26, 400), race.wheelCentre, Axis::X, -5.0f));
    EXPECT_EQ(ball->noControlTicks, 50);
}

TEST_F(RaceMechanismsTest, DizzyConstructorLeavesItsSixteenBreadcrumbs)
{
    // Overrides one call of the test host to keep the texts in the order they arrive.
    struct CrumbHost : TestHost {
        void SetBreadcrumb(const char* text) override { crumbs.push_back(text); }
        std::vector<std::string> crumbs;
    };
    CrumbHost crumbHost;
    // This host is separate from the fixture's own, so it borrows the app, the resources and the
    // four player records.
    crumbHost.app = host.app;
    crumbHost.resources = host.resources;
    for (int i = 0; i < 4; ++i)
        crumbHost.players[i] = &records[i];
    // The board is created without Load, so the texts come from the constructor alone. It is
    // declared after the host and is therefore destroyed before it.
    std::unique_ptr<Board> dizzy{RaceBoard::Create(&crumbHost, 4)};
    ASSERT_EQ(crumbHost.crumbs.size(), 16u);
    // The steps are numbered from 1 and have to arrive in that order.
    for (int step = 1; step <= 16; ++step)
        EXPECT_EQ(crumbHost.crumbs[size_t(step - 1)], "BoardLevel3::BoardLevel3(" + std::to_string(step) + ")");
    EXPECT_STREQ(dizzy->name, "Board (Dizzy)");
    EXPECT_STREQ(dizzy->songName, "Dizzy!");
}

TEST_F(RaceMechanismsTest, TowerChomperBitesOnTriggerAndWindmillTurnsHalfAsFastOnPipsqueak)
{
    level.markers.push_back(MakeMarker("FLAG", {0, 160, 0}));
    Race(5, {MakeMarker("WINDMILL", {300, 200, 0}), MakeMarker("CHOMPER", {0, 20, 500}),
             MakeMarker("TURRET", {-300, 0, 0})});
    BoardLevel4& tower = As<BoardLevel4>();
    ASSERT_NE(board->clothFlag, nullptr);
    EXPECT_TRUE(board->clothFlag->pennant);
    EXPECT_EQ(board->clothFlag->width, 125.0f);
    // The marker stands at height 20 but the chomper is placed at height 0; x and z are kept.
    EXPECT_EQ(tower.chomper.position, Vector(0, 0, 500));
    EXPECT_EQ(board->colliders.Count(), 2) << "windmill and turret";

    Chomper& chomper = tower.chomper;
    // Resting with 150 ticks on the timer, so the opening seen after one update can only come from
    // the bite.
    chomper.state = Chomper::Resting;
    chomper.timer = 150;
    board->OnBallEvent(PlayerBall(), Hit("E:BITE"));
    chomper.Update(nullptr);
    EXPECT_EQ(chomper.state, Chomper::Open) << "fully open at once";
    EXPECT_EQ(chomper.lift, 50.0f);
    // Fully open it waits 25 updates before it snaps.
    for (int tick = 0; tick < 25; ++tick)
        chomper.Update(nullptr);
    EXPECT_EQ(chomper.state, Chomper::Snapping);

    const float angle = tower.windmillAngle;
    board->Update();
    EXPECT_EQ(tower.windmillAngle, angle + 1.0f);
    // Here the difficulty changes on a board that is already running and the next step is 0.5
    // instead of 1, so the windmill reads it at each update. The gluebies of Dizzy are settled
    // when the board is built.
    host.difficulty = BoardHost::Pipsqueak;
    board->Update();
    EXPECT_EQ(tower.windmillAngle, angle + 1.5f);
}

TEST_F(RaceMechanismsTest, UpRaceCameraInertiaAndPopOut)
{
    // VAC-VEC1 lies 100 beyond VAC-OUT1 along z, which gives the first tube the unit direction (0,
    // 0, 1). VAC-INx has neither partner, yet it still makes a tube.
    Race(6, {MakeMarker("VAC-IN1", {0, 0, 300}), MakeMarker("VAC-OUT1", {0, 300, 1000}),
             MakeMarker("VAC-VEC1", {0, 300, 1100}), MakeMarker("VAC-INx", {500, 0, 0})});
    BoardLevelUp& up = As<BoardLevelUp>();
    EXPECT_EQ(board->cameraOffset, Vector(0, 50, 0));
    EXPECT_EQ(board->cameraDistance, 900.0f);
    ASSERT_EQ(up.vacuumTubes.size(), 2u);
    EXPECT_EQ(up.vacuumTubes[0]->direction, Vector(0, 0, 1));
    EXPECT_EQ(up.vacuumTubes[1]->outlet, Vector()) << "a missing partner is the origin";

    Ball* ball = PlayerBall();
    // The third row repeats the first in lower case after the cap has gone back to 5, so it shows
    // both that case is ignored and that the help can be switched on again.
    const struct {
        const char* trigger;
        float gravityCap;
    } caps[] = {{"E:HELPINERTIA", 2.5f}, {"E:UNHELPINERTIA", 5.0f}, {"e:helpinertia", 2.5f}};
    for (const auto& c : caps) {
        board->OnBallEvent(ball, Hit(c.trigger));
        EXPECT_EQ(ball->gravityCap, c.gravityCap) << c.trigger;
    }
    // 20 is the radius at which a tube lets a ball go, as the next test shows. The pop-out trigger
    // gives it back its full 26.
    ball->radius = 20.0f;
    board->OnBallEvent(ball, Hit("E:VACPOPOUT"));
    EXPECT_EQ(ball->radius, 26.0f);
}

TEST_F(RaceMechanismsTest, VacuumTubeSwallowsLiftsAndShootsOutTheFirstBallNearIt)
{
    Race(6, {MakeMarker("VAC-IN1", {0, 0, 300}), MakeMarker("VAC-OUT1", {0, 300, 1000}),
             MakeMarker("VAC-VEC1", {0, 300, 1100})});
    VacuumTube& tube = *As<BoardLevelUp>().vacuumTubes[0];
    Ball* ball = PlayerBall();
    // Another ball first in the board's order, above the intake: only it is looked at.
    auto* other = new Ball(board.get());
    other->position = Vector(5, 200, 300);
    // Taking the ball out and adding it again after the other one fixes the order in the list, on
    // which the outcome depends.
    board->balls.Remove(ball);
    board->balls.Add(other);
    board->balls.Add(ball);
    // This ball is close enough to be swallowed, but the other one comes first and is within reach
    // sideways, though too high. The tube therefore takes nothing.
    ball->position = Vector(10, 20, 300);
    tube.Update();
    EXPECT_EQ(tube.heldBall, nullptr);
    // With the first ball far away the tube gets to the second and takes it.
    other->position = Vector(900, 0, 900);
    tube.Update();
    ASSERT_EQ(tube.heldBall, ball);
    EXPECT_TRUE(ball->inTube);
    // Far longer than the 131 ticks of the journey; the tube sets it back to 0 when it lets the
    // ball go.
    EXPECT_EQ(ball->noControlTicks, 1000);
    int ticks = 0;
    while (tube.heldBall && ticks < 300) {
        tube.Update();
        ++ticks;
        // The lift lasts 116 ticks and its last 45 start after tick 71, so tick 70 is just before
        // the hold and tick 80 well inside it.
        if (ticks == 70) {
            EXPECT_FALSE(ball->stuck);
        }
        if (ticks == 80) {
            EXPECT_TRUE(ball->stuck) << "held in the last 45 ticks of the lift";
        }
    }
    // 116 ticks of lift and 15 more before the shot.
    EXPECT_EQ(ticks, 116 + 15);
    EXPECT_EQ(ball->position, Vector(0, 300, 1000));
    EXPECT_EQ(ball->radius, 20.0f);
    // Speed 10 along the direction from the outlet marker to the vector marker.
    EXPECT_EQ(ball->body->velocity, Vector(0, 0, 10));
    EXPECT_FALSE(ball->stuck);
    EXPECT_EQ(ball->noControlTicks, 0);
}

TEST_F(RaceMechanismsTest, ExpertHazardsAreHardOnlyAndTheirTriggersDoNothingOnPipsqueak)
{
    // The digit in a bridge's name picks its group, and NEG gives it the opposite tilt sign. Each
    // saw has a break marker with its own number.
    const std::vector<content::WorldMarker> markers = {
        MakeMarker("BONK", {0, 0, 600}),          MakeMarker("FAN", {300, 0, 0}, {0, 90, 0}),
        MakeMarker("FANUPSLOW", {-300, 0, 0}),    MakeMarker("SAWBLADE1", {0, 0, 900}),
        MakeMarker("SAWBLADE2", {-600, 0, 300}),  MakeMarker("SAW1-BREAK", {0, 0, 300}),
        MakeMarker("SAW2-BREAK", {-200, 0, 300}), MakeMarker("BRIDGE1", {0, 0, 300}),
        MakeMarker("BRIDGE1NEG", {0, 0, 450}),    MakeMarker("BRIDGE2", {-200, 0, 300}, {0, 90, 0})};
    host.difficulty = BoardHost::Pipsqueak;
    Race(7, markers);
    {
        // The reference lives in a block of its own, since the second Race below destroys this
        // board.
        BoardLevel5& expert = As<BoardLevel5>();
        EXPECT_EQ(expert.hammer, nullptr);
        EXPECT_EQ(expert.saw1, nullptr);
        EXPECT_EQ(expert.saw2, nullptr);
        EXPECT_EQ(board->levelObjects.Count(), 0) << "no fans";
        EXPECT_EQ(board->colliders.Count(), 3) << "the bridges are always built";
        // With neither hammer nor saws built, these triggers have nothing to act on. The twenty
        // ticks afterwards run the board on in that state.
        for (const char* trigger : {"E:CALLHAMMER", "E:HAMMERCHASE", "E:ALERTSAW1", "E:ALERTSAW2", "E:ACTIVATESAW1",
                                    "E:ACTIVATESAW2"})
            board->OnBallEvent(PlayerBall(), Hit(trigger));
        Tick(20);
    }
    host.difficulty = BoardHost::Normal;
    // Drops the markers the first Race appended, which are the last ones in the list, so the
    // second board does not get them twice.
    level.markers.resize(level.markers.size() - markers.size());
    Race(7, markers);
    BoardLevel5& expert = As<BoardLevel5>();
    ASSERT_NE(expert.hammer, nullptr);
    ASSERT_NE(expert.saw1, nullptr);
    ASSERT_NE(expert.saw2, nullptr);
    EXPECT_EQ(expert.saw1->number, 1);
    // The heading is -90 although the marker was given no rotation.
    EXPECT_EQ(expert.saw2->heading, -90.0f);
    EXPECT_EQ(expert.saw1->breakSpot, Vector(0, 0, 300));
    EXPECT_EQ(expert.bridgeGroup1.Count(), 2);
    EXPECT_EQ(expert.bridgeGroup2.Count(), 1);
    EXPECT_EQ(static_cast<BreakableBridge*>(expert.bridgeGroup1.Get(1))->tiltSign, -1.0f);
    EXPECT_EQ(board->colliders.Count(), 4) << "three bridges and the hammer";
    int fans = 0, runningFans = 0, slowFans = 0;
    for (int i = 0; i < board->levelObjects.Count(); ++i) {
        // The list is read through MeshWorld, the type its objects share, and the dynamic cast
        // then picks out the fans and gives null for the rest.
        if (auto* fan = dynamic_cast<Fan*>(static_cast<MeshWorld*>(board->levelObjects.Get(i)))) {
            ++fans;
            runningFans += !fan->off;
            slowFans += fan->slow;
        }
    }
    EXPECT_EQ(fans, 2);
    EXPECT_EQ(runningFans, 1) << "UP starts a fan at once";
    EXPECT_EQ(slowFans, 1);

    // One trigger for each hazard, the second in lower case: the alert ends the first saw's
    // waiting, the activation starts the second saw's cut, and the call clears the hammer's
    // pending alert.
    board->OnBallEvent(PlayerBall(), Hit("E:ALERTSAW1"));
    board->OnBallEvent(PlayerBall(), Hit("e:activatesaw2"));
    board->OnBallEvent(PlayerBall(), Hit("E:CALLHAMMER"));
    EXPECT_FALSE(expert.saw1->waiting);
    EXPECT_TRUE(expert.saw2->cutting);
    EXPECT_FALSE(expert.hammer->alertPending);
}
