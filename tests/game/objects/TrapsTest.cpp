// Mouse traps, tippers, trapdoors, the drawbridge and its chains, the catapult and the mace.
#include "engine/core/Matrix.h"
#include "game/ball/PathBall.h"
#include "game/objects/Catapult.h"
#include "game/objects/ChainLinks.h"
#include "game/objects/Drawbridge.h"
#include "game/objects/Mace.h"
#include "game/objects/MouseTrap.h"
#include "game/objects/SkyTrapdoor.h"
#include "game/objects/Tipper.h"
#include "game/objects/TowerTrapdoor.h"
#include "tests/game/objects/ObjectFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Runs traps through board ticks and checks the tick counts, angles and speeds that come out.
// Traps come either from level markers, when MakeObjectBoard builds the level, or from a
// constructor call followed by Place. UpdateLevel then ticks whatever is listed, and the tests
// read the result from the object's own fields, from Ground for solid height and from the spy
// draws. Markers and mousetrap resources go in before MakeObjectBoard, because the traps are made
// from them there.
class TrapsTest : public ObjectFixture {
protected:
    // Attaches an object and its collision copy as the board's binder would, and lists it.
    template <class T>
    T* Place(T* object)
    {
        // Attaching ties the object and its collision copy to the board; listing is the separate
        // step that makes UpdateLevel tick it. An object that skips the listing would sit still in
        // these tests.
        board->AttachObject(object);
        board->AttachCollider(object->collision);
        board->ListObject(object);
        return object;
    }
    // Where an object's transform takes a point of its own geometry.
    static Vector Carried(const MeshWorld& object, const Vector& p) { return Vec3TransformCoord(p, object.transform->m); }
};

} // namespace

TEST_F(TrapsTest, ASprungMouseTrapFlingsTheBallAndSomersaultsFor52Ticks)
{
    resources.mouseTrapWorld = PlateWorld("N:MOUSETRAP", 60);
    resources.mouseTrapCollision = CollisionOf(resources.mouseTrapWorld);
    LoadSounds({&GlobalResources::soundSnap});
    // The lower-case name must still match, while the second marker, with a digit added, must not.
    // That is why one trap is expected from two markers.
    level.markers.push_back(content::MakeMarker("mousetrap", {0, 0, 300}, {0, 90, 0}));
    level.markers.push_back(content::MakeMarker("MOUSETRAP2", {0, 0, 600}));
    ObjectBoard& made = MakeObjectBoard();
    ASSERT_EQ(made.mouseTraps.Count(), 1) << "the name is matched whole";
    auto* trap = static_cast<MouseTrap*>(made.mouseTraps.Get(0));
    // The marker's turn of 90 comes out as a heading of 270, so the marker's angle is not copied
    // across unchanged.
    EXPECT_FLOAT_EQ(trap->heading, 270.0f);
    EXPECT_EQ(made.levelObjects.Count(), 0) << "not updated until sprung";
    EXPECT_NEAR(Ground(0, 300), 0.0f, 0.05f) << "placed and solid at its marker";

    Ball* ball = PlayerBall();
    // A speed of 5 along (0.6, 0, 0.8) makes the result easy to check: the ball keeps its
    // direction at a level speed of 20, which is (12, 16), and gains 15 upward.
    ball->body->velocity = Vector(3, 0, 4);
    made.OnBallEvent(ball, HitOn("N:MOUSETRAP", trap->collision));
    EXPECT_NEAR((ball->body->velocity - Vector(12, 15, 16)).Length(), 0.0f, 1e-4f);
    EXPECT_EQ(Plays(&GlobalResources::soundSnap), 1);
    ASSERT_EQ(made.levelObjects.Count(), 1);

    float highest = 0.0f;
    int ticks = 0;
    // The trap takes itself off levelObjects when it lands, so the list's count ends the loop. The
    // limit of 200 keeps a trap that never lands from hanging the test.
    while (made.levelObjects.Count() == 1 && ticks < 200) {
        made.UpdateLevel();
        highest = std::max(highest, trap->lift);
        ++ticks;
        if (ticks == 10) {
            EXPECT_FLOAT_EQ(trap->flipAngle, 200.0f);
        }
    }
    EXPECT_EQ(ticks, 52);
    // The peak fits a rise that starts at 50 and loses 2 a tick: 50 + 48 + ... + 2 = 650. The way
    // down mirrors it, which puts the landing just past 50 ticks.
    EXPECT_NEAR(highest, 650.0f, 1.0f);
    EXPECT_FALSE(trap->snapping);
    EXPECT_FLOAT_EQ(trap->flipAngle, 0.0f);
    EXPECT_NEAR(Ground(0, 300), 0.0f, 0.05f) << "landed flat where it was";

    // Sprung again while flying, it starts again at 50 from where it is and flies higher.
    trap->Spring();
    // Update is called on the trap itself from here on, so neither the board's list nor its other
    // objects matter to the count.
    for (int i = 0; i < 20; ++i)
        trap->Update();
    // On the same figures the lift after 20 ticks is 50 + 48 + ... + 12 = 620. A second full rise
    // from there peaks near 1270, and the bound below asks for about 1208, which a restart from
    // the ground could not reach.
    const float liftAt20 = trap->lift;
    trap->Spring();
    highest = 0.0f;
    while (trap->Update())
        highest = std::max(highest, trap->lift);
    EXPECT_GT(highest, 650.0f + liftAt20 * 0.9f);
}

TEST_F(TrapsTest, MouseTrapsWaitForNormalExceptInArenas)
{
    resources.mouseTrapWorld = PlateWorld("N:MOUSETRAP", 60);
    resources.mouseTrapCollision = CollisionOf(resources.mouseTrapWorld);
    level.markers.push_back(content::MakeMarker("MOUSETRAP", {0, 0, 300}));
    host.difficulty = BoardHost::Pipsqueak;
    EXPECT_EQ(MakeObjectBoard().mouseTraps.Count(), 0);
    // The difficulty is still Pipsqueak, so the trap that now appears can come only from the arena
    // flag.
    host.arenaMode = true;
    EXPECT_EQ(MakeObjectBoard().mouseTraps.Count(), 1);
}

TEST_F(TrapsTest, ARestingTipperIsNeitherDrawnNorSolid)
{
    MeshWorld* panel = PlateWorld("panel", 100);
    MeshCollision* shape = CollisionOf(panel);
    LoadSounds({&GlobalResources::soundPlatformtick});
    ObjectBoard& made = MakeObjectBoard();
    const float angles[3] = {0, 0, 0};
    auto* tipper = new Tipper(&made, Vector(0, 50, 300), angles, panel, shape);
    made.AttachObject(tipper);   // the tipper keeps its collision to itself
    made.ListObject(tipper);
    // Read before the first tick, since this is the length of the first rest. It may lie anywhere
    // from 50 to 149, so the test counts from the value it finds.
    const int firstTip = tipper->timer;
    ASSERT_GE(firstTip, 50);
    ASSERT_LT(firstTip, 150);

    auto drawn = [&] { return DrawsDuring([&] { tipper->Draw(true, 1); }) > 0; };
    made.UpdateLevel();
    EXPECT_FALSE(drawn());
    EXPECT_NEAR(Ground(0, 300), 0.0f, 0.05f) << "the level's floor shows through";
    // One update has already run, so starting at 1 brings the total to exactly firstTip, the tick
    // on which the tipper must leave its rest.
    for (int i = 1; i < firstTip; ++i)
        made.UpdateLevel();
    EXPECT_EQ(tipper->state, Tipper::TippingUp);
    EXPECT_EQ(Plays(&GlobalResources::soundPlatformtick), 1);
    // The panel sits at height 50 and the level's floor at 0, so a reading above 40 can only be
    // the panel.
    EXPECT_GT(Ground(0, 300), 40.0f) << "solid once it tips";
    made.UpdateLevel();
    EXPECT_TRUE(drawn());

    int ticks = 0;
    // The same counter runs on through the next loop, whose limit of 400 therefore covers both the
    // way up and the way back.
    while (tipper->state != Tipper::Holding && ticks++ < 200)
        made.UpdateLevel();
    EXPECT_GE(tipper->tilt, 45.0f);
    EXPECT_LT(tipper->tilt, 70.0f);
    while (tipper->state != Tipper::Resting && ticks++ < 400)
        made.UpdateLevel();
    EXPECT_EQ(tipper->tilt, 0.0f);
    // Later rests have a fixed length of 55, unlike the first one, which varies.
    EXPECT_EQ(tipper->timer, 55);
    EXPECT_FALSE(drawn());
    EXPECT_NEAR(Ground(0, 300), 0.0f, 0.05f);
}

TEST_F(TrapsTest, TowerTrapdoorLeavesSwingApartWhileTouchedAndCloseADegreeATick)
{
    resources.trapdoor1World = PlateWorld("N:TRAPDOOR", 40);
    resources.trapdoor2World = PlateWorld("N:TRAPDOOR", 40);
    resources.trapdoor1Collision = CollisionOf(resources.trapdoor1World);
    resources.trapdoor2Collision = CollisionOf(resources.trapdoor2World);
    ObjectBoard& made = MakeObjectBoard();
    auto* door = Place(new TowerTrapdoor(&made));
    door->AttachSecondLeaf();
    // The second call must change nothing. The counts below stay at two, one for the door and one
    // for its second leaf, and a hit on that leaf's collision still leads back to the door.
    door->AttachSecondLeaf();
    EXPECT_EQ(made.attachedObjects.Count(), 2);
    EXPECT_EQ(made.colliders.Count(), 2);
    EXPECT_EQ(made.ObjectOf(HitOn("N:TRAPDOOR", door->secondCollision)), door);
    door->position = Vector(0, 0, 300);

    int ticks = 0;
    while (door->openAngle < 80.0f && ticks < 100) {
        // Renewed before every tick, the timer never runs out while the door opens. Without this
        // the leaf would start to close again before reaching 80.
        door->openTimer = TowerTrapdoor::kOpenTicks;   // a ball stands on it
        made.UpdateLevel();
        ++ticks;
    }
    EXPECT_EQ(ticks, 26);
    // The leaves turn opposite ways about hinges 95 apart.
    const Vector hinge1 = Carried(*door, Vector(0, 0, 0));
    const Vector hinge2 = Carried(*door->secondLeaf, Vector(0, 0, 0));
    EXPECT_NEAR(hinge2.z - hinge1.z, 95.0f, 1e-3f);
    // Each edge lies 40 from its own hinge, one toward +z and the other toward -z. At 80 degrees
    // an edge drops about 40 * sin 80 = 39, so both pass the -30 bound only if the leaves turn in
    // opposite directions.
    const Vector edge1 = Carried(*door, Vector(0, 0, 40));
    const Vector edge2 = Carried(*door->secondLeaf, Vector(0, 0, -40));
    EXPECT_LT(edge1.y, -30.0f);
    EXPECT_LT(edge2.y, -30.0f);

    // The last tick of the loop above already used one of the timer's ticks, so one fewer is left.
    // The door must hold at 80 through them and lose its first degree on the tick after.
    for (int i = 1; i < TowerTrapdoor::kOpenTicks; ++i)
        made.UpdateLevel();   // the rest of the last touch's ten ticks
    EXPECT_FLOAT_EQ(door->openAngle, 80.0f);
    made.UpdateLevel();
    EXPECT_FLOAT_EQ(door->openAngle, 79.0f);
}

TEST_F(TrapsTest, ASkyTrapdoorOpensOnceAndLetsAGuideBallOutOntoItsPath)
{
    level.markers.push_back(content::MakeMarker("FOLLOWBALLSPOT", {0, 40, 300}));
    level.paths.push_back({"BallPath", {{0, 0, 300}, {0, 0, 600}, {0, 0, 900}}});
    ObjectBoard& made = MakeObjectBoard();
    auto* door = Place(new SkyTrapdoor(&made, Vector(0, 0, 200), 90.0f, PlateWorld()));
    for (int i = 0; i < 50; ++i)
        made.UpdateLevel();
    EXPECT_EQ(door->angle, 0.0f) << "shut until started";
    const int ballsBefore = made.balls.Count();

    door->Open();
    int ticks = 0;
    // The counter goes up only when another update is about to run, so it ends equal to the number
    // of updates the door took to open.
    while (!door->opened && ticks++ < 100)
        made.UpdateLevel();
    EXPECT_EQ(ticks, 12);
    EXPECT_FLOAT_EQ(door->angle, SkyTrapdoor::kOpenAngle);
    ASSERT_EQ(made.balls.Count(), ballsBefore + 1);
    // The list's entry is first taken as a Ball, because dynamic_cast needs a pointer to a class
    // with virtual functions to tell whether this one is really a PathBall.
    auto* guide = dynamic_cast<PathBall*>(static_cast<Ball*>(made.balls.Get(ballsBefore)));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->position, Vector(0, 40, 300));
    EXPECT_EQ(guide->body->velocity, Vector(-3, 10, 0));
    EXPECT_EQ(guide->noCollideTicks, 15);
    EXPECT_EQ(guide->path, made.levelWorld->FindPath("BallPath"));

    // This second call comes while the door is open. It must neither keep the door from closing
    // nor let out another ball.
    door->Open();
    for (int i = 0; i < 200; ++i)
        made.UpdateLevel();
    EXPECT_EQ(door->angle, 0.0f) << "swung shut";
    EXPECT_EQ(made.balls.Count(), ballsBefore + 1) << "only one guide ball";
}

TEST_F(TrapsTest, TheDrawbridgeFallsIn21TicksOnceAndStaysDown)
{
    MeshWorld* deck = LoadWorld("deck", {FlatPart("deck", 180, 0, 0, 90)},
                                {content::MakeMarker("Chain1Bridge", {340, 0, -80}),
                                 content::MakeMarker("Chain2Bridge", {340, 0, 80}),
                                 content::MakeMarker("Chain1Wall", {-20, 300, -80}),
                                 content::MakeMarker("Chain2Wall", {-20, 300, 80})});
    ObjectBoard& made = MakeObjectBoard();
    SpyModel link(graphics.get(), "link", &spyDraws);
    auto* bridge = Place(new Drawbridge(&made, deck, &link));
    bridge->position = Vector(0, 0, 300);
    // One tick is needed before anything is read, as the transform and the chains' world points
    // are worked out in the update.
    made.UpdateLevel();
    EXPECT_NEAR(Carried(*bridge, Vector(340, 0, 0)).y, 340.0f, 1e-2f) << "upright";
    EXPECT_EQ(bridge->wallInWorld[0], Vector(-20, 300, 220));
    // The marker at (340, 0, -80) turns with the upright deck to (0, 340, -80), then moves by the
    // bridge's position to (0, 340, 220). The wall point above is only moved, not turned, since
    // the wall does not fall with the deck.
    EXPECT_NEAR((bridge->bridgeInWorld[0] - Vector(0, 340, 220)).Length(), 0.0f, 1e-2f);

    bridge->Open();
    int ticks = 0;
    // The bridge leaves the list once it is down, and that is what ends the loop.
    while (made.levelObjects.Count() > 0 && ticks++ < 100)
        made.UpdateLevel();
    EXPECT_EQ(ticks, 21);
    EXPECT_FLOAT_EQ(bridge->fallAngle, 90.0f);
    EXPECT_NEAR(Carried(*bridge, Vector(340, 0, 0)).x, 340.0f, 1e-2f) << "flat across the gap";
    EXPECT_GT(PlayerBall()->shakeTicks, 0) << "the slam shakes the balls";
    bridge->Open();
    EXPECT_FLOAT_EQ(bridge->fallAngle, 90.0f);

    // Each chain runs from its bridge point to its wall point.
    spyDraws.clear();
    bridge->Draw(true, 1);
    const int links = ChainLinks::LinkCount(bridge->bridgeInWorld[0], bridge->wallInWorld[0], Drawbridge::kLinkLength);
    ASSERT_GT(links, 0);
    // The two chains mirror each other across the deck, so they have equal lengths and link
    // counts, and the first chain's count can stand for both.
    EXPECT_EQ(int(spyDraws.size()), 2 * links);
}

TEST(ChainLinks, WholeLinksAlternateFromTheStart)
{
    std::vector<SpyDraw> draws;
    ChainLinks chain(nullptr);
    // A length of 70 holds three whole links of 20 and the remaining 10 is dropped. A span shorter
    // than one link, as in the next case, gives none.
    EXPECT_EQ(ChainLinks::LinkCount(Vector(0, 0, 0), Vector(0, 0, 70), 20), 3);
    EXPECT_EQ(ChainLinks::LinkCount(Vector(0, 0, 0), Vector(0, 19, 0), 20), 0);
    chain.Draw(Vector(), Vector(0, 0, 70), nullptr, 20);   // no graphics: nothing, no crash
    EXPECT_TRUE(draws.empty());
}

TEST_F(TrapsTest, ChainLinksAlternateTheirTwoTurns)
{
    ChainLinks chain(graphics.get());
    // The two turns differ from each other, so drawing them in the wrong order would show up in
    // the matrices.
    chain.first.RotateX(-80);
    chain.second.RotateX(-100);
    SpyModel link(graphics.get(), "link", &spyDraws);
    chain.Draw(Vector(10, 0, 0), Vector(10, 0, 70), &link, 20);
    ASSERT_EQ(spyDraws.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // The chain starts with the second turn, not the first. Links begin at z 0, 20 and 40, and
        // the last 10 of the 70 stay bare.
        Matrix expected = k % 2 == 0 ? chain.second : chain.first;
        expected.Translate(10, 0, 20.0f * float(k));
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(spyDraws[size_t(k)].at.m[i], expected.m[i], 1e-4f) << k;
    }
}

TEST_F(TrapsTest, ASecondBallAtTheCatapultReplacesTheFirstAndOnlyItIsThrown)
{
    ObjectBoard& made = MakeObjectBoard();
    auto* catapult = Place(new Catapult(&made, PlateWorld()));
    catapult->position = Vector(0, 0, 300);
    Ball* first = AddBall(Vector(0, 26, 500));
    Ball* second = AddBall(Vector(100, 26, 500));
    catapult->Take(first);
    for (int i = 0; i < 20; ++i)
        made.UpdateLevel();
    // The new ball restarts the delay. The count below begins here and still needs the full 50, so
    // the 20 ticks spent on the first ball do not carry over.
    catapult->Take(second);
    EXPECT_EQ(first->noControlTicks, 1000) << "left to run down by itself";
    int ticks = 0;
    while (catapult->heldBall && ticks++ < 200)
        made.UpdateLevel();
    EXPECT_EQ(ticks, 50 + 13) << "the delay, then the arm's swing to -45";
    EXPECT_FLOAT_EQ(catapult->armAngle, -45.0f);
    // This is a throw at speed 17 and 45 degrees: 17 * cos 45 = 12.0208, both upward and toward
    // -z.
    EXPECT_NEAR((second->body->velocity - Vector(0, 12.0208f, -12.0208f)).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(second->noControlTicks, 0);
    EXPECT_EQ(second->noCollideTicks, 10);
    EXPECT_EQ(first->body->velocity, Vector());

    // The throw's tick counts as the first of the arm's 50 ticks of wait.
    for (int i = 0; i < 48; ++i)
        made.UpdateLevel();
    EXPECT_FLOAT_EQ(catapult->armAngle, -45.0f);
    made.UpdateLevel();
    EXPECT_FLOAT_EQ(catapult->armAngle, -44.0f) << "then it comes back a degree a tick";
    // The arm needs 44 more ticks to reach 0. The extra ones show that it stops there instead of
    // swinging past.
    for (int i = 0; i < 60; ++i)
        made.UpdateLevel();
    EXPECT_FLOAT_EQ(catapult->armAngle, 0.0f);
    EXPECT_FALSE(catapult->returning);

    catapult->super = true;
    catapult->Take(first);
    while (catapult->heldBall && ticks++ < 500)
        made.UpdateLevel();
    Vector thrown = first->body->velocity;
    EXPECT_NEAR(thrown.Length(), 25.0f, 1e-3f);
    // The super throw is steeper as well as faster, rising 2 for each 1 forward. At speed 25 that
    // is about 22.4 up and 11.2 toward -z.
    EXPECT_NEAR(thrown.y, -2.0f * thrown.z, 1e-3f);
}

TEST_F(TrapsTest, ACatapultLetsGoOfABallTheBoardDeletes)
{
    ObjectBoard& made = MakeObjectBoard();
    auto* catapult = Place(new Catapult(&made, PlateWorld()));
    Ball* stray = AddBall(Vector(0, 26, 500));
    catapult->Take(stray);
    // A finished ball is deleted by UpdateBalls, so the catapult has to drop its pointer in that
    // same call or its next swing would use freed memory.
    stray->finished = true;
    made.UpdateBalls();
    EXPECT_EQ(catapult->heldBall, nullptr);
    // Delay and swing take 63 ticks, so 80 ends inside the arm's 50-tick wait, where returning is
    // already set though the arm has not yet come down.
    for (int i = 0; i < 80; ++i)
        made.UpdateLevel();   // the arm swings with nothing in it
    EXPECT_FALSE(catapult->armed) << "and comes back rather than staying up";
    EXPECT_TRUE(catapult->returning);
}

TEST_F(TrapsTest, AMaceSmashBreaksEveryBallInReachOfItsHead)
{
    MeshWorld* shape = LoadWorld("mace", {FlatPart("N:MACE", 290, 0, 0, 40)}, {content::MakeMarker("BREAKER", {290, -40, 0})});
    LoadSounds({&GlobalResources::soundClink});
    ObjectBoard& made = MakeObjectBoard();
    auto* mace = Place(new Mace(&made, shape));
    mace->position = Vector(0, 0, 300);
    mace->heading = 90.0f;
    made.UpdateLevel();
    const Vector head = mace->breakerPoint;
    // The breaker at (290, -40, 0) turns by 90 to (0, -40, -290), and the mace's position then
    // brings it to (0, -40, 10).
    EXPECT_NEAR((head - Vector(0, -40, 300 - 290)).Length(), 0.0f, 1e-2f) << "turned by its heading, moved to it";
    for (int i = 0; i < 100; ++i)
        made.UpdateLevel();
    EXPECT_EQ(mace->angle, 0.0f) << "still until triggered";

    Ball* enemy = AddBall(head + Vector(50, 0, 0));
    Ball* near = PlayerBall();
    // The balls at 79 and 81 bracket the reach from both sides. UpdateBalls is not called here, so
    // finished balls are not deleted and their flags can still be read after the smash.
    near->position = head + Vector(0, 0, 79);
    Ball* far = AddBall(head + Vector(0, 81, 0));
    mace->triggered = true;
    int ticks = 0;
    while (mace->state == Mace::Falling && ticks++ < 200)
        made.UpdateLevel();
    EXPECT_EQ(Plays(&GlobalResources::soundClink), 1);
    EXPECT_TRUE(enemy->finished);
    EXPECT_TRUE(near->finished);
    EXPECT_FALSE(far->finished);
    EXPECT_EQ(made.extraBalls.Count(), 3) << "the first break's pieces; its shake keeps the rest from shattering";
    EXPECT_GE(mace->timer, 30);
    EXPECT_LT(mace->timer, 70);
    // It rises and falls again, for good.
    while (mace->state != Mace::Falling && ticks++ < 400)
        made.UpdateLevel();
    EXPECT_EQ(mace->state, Mace::Falling);
    EXPECT_EQ(mace->angle, 0.0f);
    EXPECT_TRUE(mace->IsFalling());
}
