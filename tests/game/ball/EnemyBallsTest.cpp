// The enemy eight-ball, launched chrome balls and path balls on a fixture board.
#include "game/ball/BadBall.h"
#include "game/ball/LaunchedBall.h"
#include "game/ball/PathBall.h"
#include "tests/game/board/BoardFixture.h"
#include "world/level/MeshWorld.h"
#include "world/level/PathSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Puts enemy balls on a fixture board and calls their Update directly, so the tests see what a
// single ball does in a tick without the rest of the board moving.
class EnemyBallsTest : public BoardFixture {
protected:
    // Builds the board and marks the race as started, so no countdown has to run first. Whatever
    // the board reads while it is built, such as level markers, paths and active player records,
    // has to be set before this call.
    Board& Ready()
    {
        MakeBoard();
        board->raceStarted = true;
        return *board;
    }

    // Adds a ball whose centre sits one radius above its home, which puts it on the ground when
    // home is on the floor. The armed count of 1 stands in for having been drawn, so Update acts
    // at once. The board's list takes the ball; the returned pointer must not be used after
    // UpdateBalls has removed it.
    BadBall* AddBadBall(const Vector& home, float radius = 35.0f)
    {
        auto* ball = new BadBall(board.get());
        ball->Init();
        ball->radius = radius;
        ball->home = home;
        ball->position = home + Vector(0, radius, 0);
        ball->armedCount = 1;
        board->balls.Add(ball);
        return ball;
    }

    // The ground direction of the push a ball asked for this tick.
    static Vector PushDirection(const Ball& ball)
    {
        // Height is dropped before scaling, so a push of (3, 7, 4) becomes (0.6, 0, 0.8). A push
        // with no ground part comes back as zero instead of being divided by its zero length.
        Vector p = ball.push;
        p.y = 0.0f;
        return p.Length() > 0.0f ? p * (1.0f / p.Length()) : p;
    }
};

} // namespace

TEST_F(EnemyBallsTest, ABadBallNeverSeenDoesNothingButKeepsItsPushes)
{
    Ready();
    BadBall* bad = AddBadBall(Vector(0, 100, 300));   // in the air
    // Undoes the arming done by the helper, so the ball is asleep from the start.
    bad->armedCount = 0;
    const Vector start = bad->position;
    bad->Push(1, 0, 0, 1.0f);
    for (int i = 0; i < 20; ++i)
        bad->Update();
    EXPECT_EQ(bad->position, start) << "no physics: it does not even fall";
    EXPECT_EQ(bad->push, Vector(1, 0, 0)) << "the push waits until it wakes";

    // Seen on screen it wakes; out of view again it sleeps after one missed frame.
    graphics->frameCounter++;
    // The camera looks along +z with the ball straight ahead, so this draw counts as a sighting.
    camera.SetPosition(0, 300, -200);
    camera.SetTarget(0, 100, 300);
    graphics->SetCamera(&camera);
    bad->Draw(graphics.get());
    EXPECT_EQ(bad->armedCount, 1);
    // Now the camera looks toward -z while the ball is at z 300, behind it. The single draw that
    // follows is the one missed frame.
    camera.SetTarget(0, 300, -2000);
    graphics->SetCamera(&camera);
    bad->Draw(graphics.get());
    EXPECT_EQ(bad->armedCount, 0);
    host.partyMode = true;
    camera.SetTarget(0, 100, 300);
    graphics->SetCamera(&camera);
    bad->Draw(graphics.get());
    EXPECT_EQ(bad->armedCount, 2) << "in a split screen it stays armed through the other view";

    // Party mode goes off and the count back to 0, which leaves arena mode as the one reason the
    // ball can move.
    host.partyMode = false;
    host.arenaMode = true;
    bad->armedCount = 0;
    bad->Update();
    EXPECT_NE(bad->position, start) << "in an arena it runs unseen";
}

TEST_F(EnemyBallsTest, ABadBallCirclesHomeWithin220AndHeadsHomeBeyond)
{
    Ready();
    // Far beyond the chase distance of 600, so the ball falls back on circling or going home.
    PlayerBall()->position = Vector(5000, 26, 5000);   // nobody to chase
    BadBall* bad = AddBadBall(Vector(0, 0, 300));
    // 229 along x is an octagonal 220, 230 one of 221.
    bad->position = Vector(229, 35, 300);
    bad->orbitAngle = 90.0f;   // the orbit point is home + (50, 0, 0)
    // From x 229 the orbit point at x 50 lies toward -x. The same update also turns the angle on
    // by 2 degrees.
    bad->Update();
    EXPECT_LT(PushDirection(*bad).x, -0.99f) << "toward the orbit point, short of home";
    EXPECT_FLOAT_EQ(bad->orbitAngle, 92.0f);

    bad->position = Vector(-200, 35, 300);
    // The speed left by the last update is cleared, so the new case starts from rest.
    bad->body->velocity = Vector();
    bad->orbitAngle = 90.0f;
    bad->Update();
    const Vector toOrbit = PushDirection(*bad);
    EXPECT_GT(toOrbit.x, 0.99f);

    bad->position = Vector(230, 35, 300);
    bad->body->velocity = Vector();
    // An orbit point 50 off to the side tells the two goals apart: heading for it from x 230 would
    // give a z part of about 50 / 235 = 0.21, far outside the tolerance of 0.02.
    bad->orbitAngle = 0.0f;   // orbit point home + (0, 0, 50)
    bad->Update();
    const Vector home = PushDirection(*bad);
    EXPECT_NEAR(home.z, 0.0f, 0.02f) << "straight for home, not the orbit point";
}

TEST_F(EnemyBallsTest, ABadBallChasesTheNearestPlayerInReachOrFleesWhenSmall)
{
    // The second player has to be active, with start markers for two, before the board is built.
    records[1].inactive = false;
    level.markers.push_back(content::MakeMarker("START2-1", {0, 0, 0}));
    level.markers.push_back(content::MakeMarker("START2-2", {100, 0, 0}));
    Ready();
    Ball* first = PlayerBall(0);
    Ball* second = PlayerBall(1);
    first->spawnGraceTicks = second->spawnGraceTicks = 0;
    BadBall* bad = AddBadBall(Vector(0, 0, 300));
    bad->position = Vector(0, 35, 300);
    // 624 along z is octagonal 599 (chased), 625 is 600 (the chase distance: not chased).
    auto still = [](Ball* ball) {
        // Clears the motion and the push left by the case before, so the direction read next comes
        // from one Update alone.
        ball->body->velocity = Vector();
        ball->push = Vector();
    };
    // The players stand on opposite sides at equal distance, so the sign of z tells which of them
    // was picked.
    first->position = Vector(0, 26, 300 + 624);
    second->position = Vector(0, 26, 300 - 624);
    still(bad);
    bad->Update();
    EXPECT_GT(PushDirection(*bad).z, 0.99f) << "of two at the same distance the earlier one";
    first->position = Vector(0, 26, 300 + 625);
    second->position = Vector(0, 26, 300 - 625);
    bad->position = Vector(0, 35, 300);
    // The orbit point lies along +x, at right angles to both players, so a push along x can come
    // from circling but not from a chase.
    bad->orbitAngle = 90.0f;
    still(bad);
    bad->Update();
    EXPECT_GT(PushDirection(*bad).x, 0.99f) << "nobody in reach: it circles";

    // A SIZE 15 ball runs from a ball of radius 27 (15 < 18.9).
    first->radius = 27.0f;
    // The player is 200 away along z, well in reach. The size limit is 0.7 of its radius, 27 * 0.7
    // = 18.9: a ball of 15 is below it and flees, one of 35 is not and chases. The second player
    // stays out of reach at 625.
    first->position = Vector(0, 26, 500);
    BadBall* small = AddBadBall(Vector(0, 0, 300), 15.0f);
    small->position = Vector(0, 15, 300);
    small->Update();
    EXPECT_LT(PushDirection(*small).z, -0.99f);
    bad->position = Vector(0, 35, 300);
    still(bad);
    bad->Update();
    EXPECT_GT(PushDirection(*bad).z, 0.99f) << "the default ball chases it";

    // A ball still fading in, or too far from home, is left alone.
    first->fadingIn = true;
    // With the first player fading in and the second far off, nobody is left to chase, and the
    // push turns to the orbit point on +x again.
    second->position = Vector(5000, 26, 5000);
    bad->position = Vector(0, 35, 300);
    bad->orbitAngle = 90.0f;
    still(bad);
    bad->Update();
    EXPECT_GT(PushDirection(*bad).x, 0.99f);
}

TEST_F(EnemyBallsTest, ABadBallLeavingPlayPaysThePlayersNearItOnce)
{
    records[1].inactive = false;
    level.markers.push_back(content::MakeMarker("START2-1", {0, 0, 0}));
    level.markers.push_back(content::MakeMarker("START2-2", {100, 0, 0}));
    Ready();
    BadBall* bad = AddBadBall(Vector(0, -700, 0));
    bad->position = Vector(0, -700, 0);   // falling into the limit below the floor
    // The two distances lie on either side of the reach within which a player is paid.
    PlayerBall(0)->position = Vector(3050, 26, 0);   // octagonal about 2930
    PlayerBall(1)->position = Vector(3250, 26, 0);   // about 3120
    // Ends as soon as the ball stops reporting; the bound of 200 keeps a ball that never gets
    // there from hanging the test.
    for (int i = 0; i < 200 && bad->reports; ++i)
        bad->Update();
    ASSERT_FALSE(bad->reports);
    EXPECT_EQ(records[0].score, 2000.0f);
    ASSERT_TRUE(PlayerBall(0)->popupText);
    EXPECT_EQ(*PlayerBall(0)->popupText, "+2000");
    EXPECT_EQ(records[1].score, 0.0f);
    // The ball goes on updating after the payment, which would show a second one.
    for (int i = 0; i < 10; ++i)
        bad->Update();
    EXPECT_EQ(records[0].score, 2000.0f) << "once";
}

TEST_F(EnemyBallsTest, ABrokenBadBallLeavesTwoShellHalvesAndIsDeleted)
{
    Ready();
    BadBall* bad = AddBadBall(Vector(0, 0, 300));
    // Counted with the bad ball already in the list, so its removal leaves one less.
    const int before = board->balls.Count();
    bad->Break();
    EXPECT_TRUE(bad->finished);
    // Stops the test here if the halves are missing, since the next lines read both entries.
    ASSERT_EQ(board->extraBalls.Count(), 2);
    EXPECT_EQ(static_cast<Ball*>(board->extraBalls.Get(0))->shellMesh, Ball::ShellHalf1);
    EXPECT_EQ(static_cast<Ball*>(board->extraBalls.Get(1))->shellMesh, Ball::ShellHalf2);
    EXPECT_EQ(PlayerBall()->shakeTicks, 0) << "no shake of the other balls";
    // Break just marks the ball as finished; it leaves the list in this call, and the pointer is
    // not to be used afterwards.
    board->UpdateBalls();
    EXPECT_EQ(board->balls.Count(), before - 1);
}

TEST_F(EnemyBallsTest, ALaunchedBallRollsOnAndFadesAwayWhenBroken)
{
    Ready();
    auto* chrome = new LaunchedBall(board.get());
    chrome->position = Vector(0, 27, 300);
    chrome->radius = 27.0f;
    // Starts at 0.5 and must reach 2.9 within 30 updates, so the ball is driven up to speed and
    // not merely kept from slowing down.
    chrome->body->velocity = Vector(0.5f, 0, 0);
    chrome->noCollideTicks = 0;
    board->balls.Add(chrome);
    for (int i = 0; i < 30; ++i)
        chrome->Update();
    Vector v = chrome->body->velocity;
    v.y = 0.0f;
    EXPECT_GE(v.Length(), 2.9f) << "it never comes to rest on flat ground";
    EXPECT_NEAR(chrome->position.y, 27.0f, 1.0f);

    board->OnBallEvent(chrome, Hit("E:BREAK"));
    EXPECT_FLOAT_EQ(chrome->fade, 0.99f);
    chrome->Break();
    EXPECT_FLOAT_EQ(chrome->fade, 0.99f) << "breaking it again changes nothing";
    EXPECT_EQ(board->extraBalls.Count(), 0) << "no pieces";
    int ticks = 0;
    // The finished flag is tested before the counter is raised, so ticks ends up as the exact
    // number of updates, 50 here.
    while (!chrome->finished && ticks++ < 100)
        chrome->Update();
    EXPECT_EQ(ticks, 50);
    const int before = board->balls.Count();
    board->UpdateBalls();
    EXPECT_EQ(board->balls.Count(), before - 1) << "deleted once finished";
}

TEST_F(EnemyBallsTest, APathBallRollsTowardTheNextPointOfItsPath)
{
    // The path must be in the level before Ready, because FindPath looks it up in the loaded
    // world.
    level.paths.push_back({"BallPath", {{0, 0, 0}, {0, 0, 300}, {0, 0, 600}}});
    Ready();
    PathSpline* path = board->levelWorld->FindPath("BallPath");
    ASSERT_NE(path, nullptr);
    auto* guide = new PathBall(board.get(), path);
    guide->Init();
    guide->position = Vector(100, 26, 0);
    board->balls.Add(guide);
    EXPECT_TRUE(guide->tint.r == 0 && guide->tint.g == 0 && guide->tint.b == 1);
    guide->Update();
    EXPECT_FLOAT_EQ(guide->speedCap, 4.0f);
    // The parameter moves on before the target is taken, so the first push already aims at the
    // point for 0.12 and not at the start of the path.
    EXPECT_FLOAT_EQ(guide->parameter, 0.12f);
    const Vector target = path->PointAt(0.12f);
    // Unit direction along the ground from the ball at (100, 0) to the target. The ball's z is 0,
    // so target.z needs no subtraction.
    const Vector d = Vector(target.x - 100, 0, target.z) * (1.0f / Vector(target.x - 100, 0, target.z).Length());
    EXPECT_NEAR((guide->push - d * 0.69f * guide->strength).Length(), 0.0f, 0.02f);

    // Where its path point coincides with it, it is not pushed; without a path it just rolls.
    auto* lost = new PathBall(board.get(), nullptr);
    lost->position = Vector(-100, 26, 0);
    board->balls.Add(lost);
    lost->Update();
    EXPECT_EQ(lost->push, Vector());
    // Places the ball where the coming update will look: the parameter is 0.12 now and steps to
    // 0.24. The 26 added lifts the centre above the path, as at the start.
    guide->position = path->PointAt(guide->parameter + 0.12f) + Vector(0, 26, 0);
    guide->body->velocity = Vector();
    guide->push = Vector();
    guide->Update();
    EXPECT_NEAR(Vector(guide->push.x, 0, guide->push.z).Length(), 0.0f, 0.2f);
}
