#include "game/ball/Ball.h"

#include "engine/core/MathHelper.h"
#include "tests/game/board/BoardFixture.h"
#include "game/fx/Particle.h"
#include "world/level/MeshMarker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

class BallTest : public BoardFixture {
protected:
    // A ball of the board (not a player's) at rest on the floor at (x, z).
    Ball* RestingBall(float x, float z, float radius)
    {
        auto* ball = new Ball(board.get());
        ball->Init();
        ball->radius = radius;
        ball->position = Vector(x, radius, z);
        board->balls.Add(ball);
        return ball;
    }
};

struct PushCase {
    const char* what;
    void (*prepare)(Ball&);
    float expectedX;
};

} // namespace

TEST_F(BallTest, PushIsScaledOrRefusedByTheBallsState)
{
    const PushCase cases[] = {
        {"plain", [](Ball&) {}, 2.0f},
        {"dizzy above 80 refuses", [](Ball& b) { b.dizzyTicks = 81; }, 0.0f},
        {"dizzy at 80 quarters", [](Ball& b) { b.dizzyTicks = 80; }, 0.5f},
        {"fading in refuses", [](Ball& b) { b.fadingIn = true; }, 0.0f},
        {"stuck refuses", [](Ball& b) { b.stuck = true; }, 0.0f},
        {"no control refuses", [](Ball& b) { b.noControlTicks = 1; }, 0.0f},
        {"fading out counts 2.5 times", [](Ball& b) { b.fadingOut = true; }, 5.0f},
        {"shrunk takes three quarters", [](Ball& b) { b.shrunk = true; }, 1.5f},
    };
    MakeBoard();
    for (const PushCase& c : cases) {
        Ball ball(board.get());
        c.prepare(ball);
        ball.Push(1.0f, 0.0f, 0.0f, 2.0f);
        EXPECT_FLOAT_EQ(ball.push.x, c.expectedX) << c.what;
        EXPECT_EQ(ball.facingSet, c.expectedX != 0.0f) << c.what;
    }
    Ball still(board.get());
    still.Push(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(still.push, Vector());
    EXPECT_FALSE(still.facingSet);
}

TEST_F(BallTest, BallDroppedOnTheFloorComesToRestOnIt)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->position = Vector(50, 150, 50);
    ball->lastGround = Vector();
    for (int i = 0; i < 400; ++i)
        ball->Update();
    EXPECT_NEAR(ball->position.y, ball->radius, 2.0f);
    EXPECT_NEAR(ball->position.x, 50.0f, 1.0f);
    EXPECT_FALSE(ball->finished);
    EXPECT_FALSE(ball->primedToBreak);
    EXPECT_NEAR(ball->lastGround.y, ball->radius, 2.0f) << "a touch of the level records the last ground";
}

TEST_F(BallTest, PopupTextLivesExactlyTwoHundredTicksAndRestartsWhenReplaced)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->SetPopupText("+5");
    for (int i = 0; i < 150; ++i)
        ball->Update();
    ball->SetPopupText("+7");
    for (int i = 0; i < 199; ++i)
        ball->Update();
    ASSERT_TRUE(ball->popupText);
    EXPECT_EQ(*ball->popupText, "+7");
    ball->Update();
    EXPECT_FALSE(ball->popupText);
}

TEST_F(BallTest, DistanceScorePaysOncePerMarkBeyondFifty)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->frozen = false;
    ball->body->gravityStrength = 0.0f;
    ball->position = Vector(0, 200, 0);
    ball->Update(); // takes the mark
    float before = records[0].score;
    ball->position = ball->scoreMark + Vector(50, 0, 0);
    ball->Update();
    EXPECT_EQ(records[0].score, before) << "exactly 50 away does not pay";
    ball->position = ball->scoreMark + Vector(30, 40, 10);
    ball->Update();
    EXPECT_EQ(records[0].score, before + 1.0f);
    ball->Update();
    EXPECT_EQ(records[0].score, before + 1.0f) << "the next tick only takes a new mark";
}

TEST_F(BallTest, PrimedBallThatHardlyMovesBreaksIntoThreePieces)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->position = Vector(0, ball->radius, 0);
    ball->body->velocity = Vector();
    ball->primedToBreak = true;
    ball->Update();
    EXPECT_TRUE(ball->finished);
    ASSERT_EQ(board->extraBalls.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* piece = static_cast<Ball*>(board->extraBalls.Get(i));
        EXPECT_TRUE(piece->fadingOut);
        EXPECT_EQ(piece->shellMesh, i + 1);
        EXPECT_EQ(piece->playerNumber, -1);
    }
    EXPECT_EQ(board->effects.Count(), 9) << "a star burst";
}

TEST_F(BallTest, BallBrokenWhileShakingIsFinishedWithoutPieces)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->shakeTicks = 3;
    ball->SetPopupText("+1");
    ball->Break();
    EXPECT_TRUE(ball->finished);
    EXPECT_FALSE(ball->popupText);
    EXPECT_EQ(board->extraBalls.Count(), 0);
    EXPECT_EQ(board->effects.Count(), 0);
}

TEST_F(BallTest, BlastShakeFallsOffWithDistance)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    const struct {
        float distance;
        int ticks;
    } cases[] = {{0, 6}, {100, 5}, {424, 1}, {430, 0}, {600, 0}};
    for (const auto& c : cases) {
        ball->shakeTicks = 0;
        ball->ShakeFromBlast(ball->position.x + c.distance, ball->position.y, ball->position.z);
        EXPECT_EQ(ball->shakeTicks, c.ticks) << c.distance;
    }
}

TEST_F(BallTest, CameraTargetSnapsFirstThenEasesAndSnapsAgainAfterRespawn)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->cameraTargetSet = false;
    ball->UpdateCameraTarget(100, 0, 0);
    EXPECT_EQ(ball->cameraTarget, Vector(100, 0, 0));
    ball->UpdateCameraTarget(200, 0, 0);
    EXPECT_FLOAT_EQ(ball->cameraTarget.x, 105.0f);
    ball->UpdateCameraTarget(105.5f, 0, 0);
    EXPECT_FLOAT_EQ(ball->cameraTarget.x, 105.5f);
    ball->Respawn();
    ball->UpdateCameraTarget(-40, 0, 0);
    EXPECT_EQ(ball->cameraTarget, Vector(-40, 0, 0));
}

TEST_F(BallTest, HardLandingMakesTheBallDizzy)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->highFallCounter = 2;
    ball->position = Vector(0, ball->radius + 5, 0);
    ball->body->velocity = Vector(4, -10, 0);
    for (int i = 0; i < 5 && ball->dizzyTicks == 0; ++i)
        ball->Update();
    EXPECT_GT(ball->dizzyTicks, 95);
    EXPECT_EQ(ball->highFallCounter, 0);
    EXPECT_GE(ball->fallImmunityTicks, 74);
    EXPECT_EQ(records[0].dizziedBalls, 1);
    EXPECT_EQ(board->effects.Count(), 9);
}

TEST_F(BallTest, LargerBallSquashesASmallOneAndScoresTheBonus)
{
    MakeBoard();
    Ball* big = PlayerBall();
    big->radius = 40;
    big->position = Vector(-150, 40, 0);
    Ball* small = RestingBall(0, 0, 20);
    big->body->velocity = Vector(8, 0, 0);
    for (int i = 0; i < 60 && !small->finished; ++i) {
        big->Update();
        small->Update();
    }
    EXPECT_TRUE(small->finished);
    EXPECT_FALSE(big->finished);
    EXPECT_GE(records[0].score, 500.0f);
    ASSERT_TRUE(big->popupText);
    EXPECT_EQ(*big->popupText, "+500");
}

TEST_F(BallTest, BallsOfSimilarSizeOnlyBump)
{
    MakeBoard();
    Ball* a = PlayerBall();
    a->position = Vector(-100, 26, 0);
    Ball* b = RestingBall(0, 0, 26);
    a->body->velocity = Vector(8, 0, 0);
    for (int i = 0; i < 60; ++i) {
        a->Update();
        b->Update();
    }
    EXPECT_FALSE(a->finished);
    EXPECT_FALSE(b->finished);
    EXPECT_GT(b->position.x, 1.0f) << "the bump pushed the resting ball";
}

// Safe spots: the ball's last ground is at the origin.
class RespawnTest : public BallTest {
protected:
    void AddSpot(const char* name, Vector p) { level.markers.push_back(content::MakeMarker(name, {p.x, p.y, p.z})); }
    Vector RespawnAt(int mode, const char* tag)
    {
        Ball* ball = PlayerBall();
        if (mode == 1)
            ball->SetGravityX();
        ball->safeTag = tag;
        ball->lastGround = Vector();
        ball->finished = true;
        ball->Respawn();
        return ball->position - Vector(0, mode == 0 ? ball->radius : 0, 0) -
               Vector(mode == 1 ? ball->radius : 0, 0, 0);
    }
};

TEST_F(RespawnTest, NearestQualifyingSafeSpotWins)
{
    level.markers.clear();
    level.markers.push_back(content::MakeMarker("START1-1", {0, 0, 0}));
    AddSpot("SAFESPOT far", {500, 0, 0});
    AddSpot("SAFEPOS near", {100, 0, 0});
    AddSpot("safespot low", {50, -100, 0});
    AddSpot("SAFESPOT [X]", {10, 0, 0});
    MakeBoard();
    EXPECT_EQ(board->safeSpots.Count(), 4);
    EXPECT_EQ(RespawnAt(0, ""), Vector(100, 0, 0));
    Ball* ball = PlayerBall();
    EXPECT_TRUE(ball->respawnHold);
    EXPECT_TRUE(ball->fadingIn);
    EXPECT_EQ(ball->alpha, 0.0f);
    EXPECT_EQ(ball->spawnGraceTicks, 150);
    EXPECT_FALSE(ball->finished);
    EXPECT_EQ(records[0].brokenBalls, 1);
}

TEST_F(RespawnTest, SafeTagsCompareByGravityMode)
{
    level.markers.clear();
    AddSpot("SAFESPOT(BX)", {100, 0, 0});
    AddSpot("SAFESPOT(A)", {20, 0, 0});
    AddSpot("SAFESPOT [X](BX)", {0, 0, 300});
    AddSpot("SAFESPOT [X](B)", {0, 0, 400});
    MakeBoard();
    EXPECT_EQ(RespawnAt(0, "(B)"), Vector(100, 0, 0)) << "mode 0 compares two characters";
    EXPECT_EQ(RespawnAt(1, "(B)"), Vector(0, 0, 400)) << "mode 1 compares the whole tag";
}

TEST_F(RespawnTest, RespawnKeepsDizzinessAndShake)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->dizzyTicks = 60;
    ball->shakeTicks = 4;
    ball->Respawn();
    EXPECT_EQ(ball->dizzyTicks, 60);
    EXPECT_EQ(ball->shakeTicks, 4);
}

TEST_F(RespawnTest, WithoutAQualifyingSpotTheBallGoesBackToItsStart)
{
    level.markers.clear();
    level.markers.push_back(content::MakeMarker("START1-1", {30, 0, 40}));
    AddSpot("SAFESPOT [Z]", {100, 0, 0});
    MakeBoard();
    EXPECT_EQ(RespawnAt(0, "(Q)"), Vector(30, 0, 40));

    host.arenaMode = true;
    while (board->safeSpots.Count() > 0)
        board->safeSpots.Remove(board->safeSpots.Get(0));
    EXPECT_EQ(RespawnAt(0, ""), Vector(30, 0, 40)) << "an empty list gives no random pick";
}

TEST_F(BallTest, GlueBlobsBrakeTheBallAndWearOffOnTheFloor)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->body->gravityStrength = 0.0f;
    ball->position = Vector(0, 26, 0);
    ball->transform.SetPosition(0, 26, 0, false);
    ball->transform.Rebuild();
    ball->glueBlobs.push_back({Vector(0.3f, -1, 0), 1, false}); // underneath: touches the floor
    ball->glueBlobs.push_back({Vector(0.3f, 1, 0), 1, false});  // on top
    ball->glueBlobs.push_back({Vector(0, -1, 0.3f), 2, false});
    ball->body->velocity = Vector(1, 0, 0);
    ball->Update();
    ASSERT_EQ(ball->glueBlobs.size(), 2u) << "a worn-out blob comes off";
    EXPECT_EQ(ball->glueBlobs[0].wear, 1);
    EXPECT_FALSE(ball->glueBlobs[0].touching);
    EXPECT_TRUE(ball->glueBlobs[1].touching);
    EXPECT_EQ(ball->glueBlobs[1].wear, 1);
    EXPECT_LT(ball->body->velocity.x, 0.96f * 0.96f) << "each touching blob brakes";
    ball->Respawn();
    EXPECT_TRUE(ball->glueBlobs.empty());
}

TEST_F(BallTest, OnlyAPlayersReportingBallKeepsItsLastGround)
{
    MakeBoard();
    const Vector unset(9, 9, 9);
    const struct {
        const char* what;
        bool player, reports, recorded;
    } cases[] = {
        {"player's ball", true, true, true},
        {"player's ball fallen out", true, false, false},
        {"ball without a player", false, true, false},
    };
    for (const auto& c : cases) {
        Ball* ball = c.player ? PlayerBall() : RestingBall(150, 150, 26);
        ball->position = Vector(ball->position.x, 27, ball->position.z);
        ball->reports = c.reports;
        ball->lastGround = unset;
        for (int i = 0; i < 5; ++i)
            ball->Update();
        EXPECT_EQ(ball->lastGround != unset, c.recorded) << c.what;
    }
}

TEST_F(BallTest, SquashNeedsMoreThanTheRatioAndPaysTheSquashersPlayer)
{
    struct Case {
        const char* what;
        float playerRadius, otherRadius;
        bool playerMoves;
        bool otherBreaks, playerBreaks;
    };
    const Case cases[] = {
        {"exactly 0.7 times: only a bump", 40, 28, true, false, false},
        {"just below 0.7 times: squashed", 40, 27.9f, true, true, false},
        {"a small ball running into the player's big one breaks", 40, 27.9f, false, true, false},
        {"the player's small ball running into a big one breaks", 20, 40, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records[0].score = 0;
        MakeBoard();
        Ball* player = PlayerBall();
        player->radius = c.playerRadius;
        player->position = Vector(c.playerMoves ? -150.0f : 0.0f, c.playerRadius, 0);
        Ball* other = RestingBall(c.playerMoves ? 0.0f : -150.0f, 0, c.otherRadius);
        (c.playerMoves ? player : other)->body->velocity = Vector(8, 0, 0);
        for (int i = 0; i < 60 && !player->finished && !other->finished; ++i) {
            player->Update();
            other->Update();
        }
        EXPECT_EQ(other->finished, c.otherBreaks);
        EXPECT_EQ(player->finished, c.playerBreaks);
        const bool paid = c.otherBreaks;
        EXPECT_EQ(records[0].score >= 500.0f, paid) << "only a squash by the player's ball pays";
        ASSERT_EQ(player->popupText != nullptr, paid);
        if (paid) {
            EXPECT_EQ(*player->popupText, "+500");
        }
    }
}

TEST_F(BallTest, BallAlreadyBrokenThisTickIsNotPaidForAgain)
{
    // The small ball was squashed earlier in the tick; its own step still runs into the big one.
    MakeBoard();
    Ball* player = PlayerBall();
    player->radius = 40;
    player->position = Vector(0, 40, 0);
    Ball* small = RestingBall(-150, 0, 20);
    small->finished = true;
    small->body->velocity = Vector(8, 0, 0);
    bool bumped = false;
    for (int i = 0; i < 60 && !bumped; ++i) {
        small->Update();
        bumped = player->push.x > 0.0f;
    }
    ASSERT_TRUE(bumped);
    EXPECT_LT(records[0].score, 500.0f);
    EXPECT_FALSE(player->popupText);
}

TEST_F(BallTest, RodentTurnsFifteenDegreesATickWhenSteeredAndThreeOtherwise)
{
    MakeBoard();
    Ball* ball = RestingBall(0, 0, 26);
    ball->body->gravityStrength = 0.0f;
    ball->position.y = 200;     // in the air: nothing but the push moves it
    ball->facing[0] = 0.0f;     // heading 0
    ball->facing[1] = 1.0f;
    auto heading = [&] { return std::atan2(-ball->facing[0], ball->facing[1]) * 180.0f / MathHelper::kPi; };
    ball->Push(-1.0f, 0.0f, 0.0f, 1.0f); // heading 90
    EXPECT_FLOAT_EQ(ball->facingTarget, 90.0f);
    ball->Update();
    EXPECT_NEAR(heading(), 15.0f, 1e-3f);
    EXPECT_FALSE(ball->facingSet);
    EXPECT_FLOAT_EQ(ball->facingTarget, 90.0f) << "then the target follows the motion";
    ball->Update();
    EXPECT_NEAR(heading(), 18.0f, 1e-3f);
}

// The acceleration k the ball hands its body: g = k x 167.28 / radius.
float Acceleration(const Ball& ball)
{
    return ball.body->gravityStrength * ball.radius / Ball::kGravityPerAcceleration;
}

TEST_F(BallTest, GravityClimbsByHalfToTheCapAndEasesOnAnUphillPush)
{
    // A ramp rising toward +x, away from the floor.
    const float slope = std::atan2(200.0f, 400.0f);
    level.root.parts.push_back(content::MakePart(
        "ramp", content::MakeMaterial(1, 1, 1), {content::Quad({1000, 0, -200}, {0, 0, 400}, {400, 200, 0})}));
    MakeBoard();
    const Vector onRamp = Vector(1200, 100, 0) + Vector(-std::sin(slope), std::cos(slope), 0) * 26.5f;

    struct Case {
        const char* what;
        Vector at;
        Vector push;        // every tick, strength 1
        float startK;
        void (*prepare)(Ball&);
        std::vector<float> ks;  // after each tick
        bool struggling;
    };
    const Case cases[] = {
        {"in the air", {0, 600, 0}, {}, 1.0f, [](Ball&) {}, {1.5f, 2.25f, 3.375f, 5.0f, 5.0f}, false},
        {"shrunk: a quarter of the cap once past it", {0, 600, 0}, {}, 4.0f, [](Ball& b) { b.Shrink(); },
         {1.25f, 1.875f}, false},
        {"a fading piece: the cap at once", {0, 600, 0}, {}, 1.0f, [](Ball& b) { b.fadingOut = true; }, {5.0f},
         false},
        {"gravity factor", {0, 600, 0}, {}, 1.0f, [](Ball& b) { b.gravityFactor = 2.0f; b.gravityFactorTicks = 9; },
         {3.0f}, false},
        {"uphill with a horizontal push: halves down to 1.25", onRamp, {0.05f, 0, 0}, 5.0f, [](Ball&) {},
         {2.5f, 1.25f, 1.25f}, false},
        {"uphill with no horizontal push: not below 0.25, sweating", onRamp, {0, 0.001f, 0}, 0.4f, [](Ball&) {},
         {0.25f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* ball = new Ball(board.get());
        board->balls.Add(ball);
        c.prepare(*ball);
        ball->position = c.at;
        ball->body->SetGravityStrength(c.startK * Ball::kGravityPerAcceleration / ball->radius);
        for (float k : c.ks) {
            ball->Push(c.push, 1.0f);
            ball->Update();
            EXPECT_NEAR(Acceleration(*ball), k, 1e-4f);
        }
        EXPECT_EQ(ball->struggling, c.struggling);
        board->balls.Remove(ball);
        delete ball;
    }
}

TEST_F(BallTest, PrimedBallOnScreenInTheRightHalfViewIsNotFinished)
{
    app->windowWidth = 800;
    app->windowHeight = 600;
    MakeBoard();
    graphics->SetSplitViewport(0, 1);
    const struct {
        const char* what;
        Vector followOffset;
        bool reports;
        float airborne;
        bool finished;
    } cases[] = {
        {"followed by its camera", {}, true, 1.2f, false},
        {"far off the screen", {0, 0, -5000}, true, 1.2f, true},
        {"lost past the limit, still on screen", {}, false, 3.5f, true},
        {"lost past the limit, not for long", {}, false, 2.0f, false},
    };
    for (const auto& c : cases) {
        Ball* ball = PlayerBall();
        ball->finished = false;
        ball->primedToBreak = false;
        ball->reports = c.reports;
        ball->position = Vector(0, 300, 0);
        ball->body->velocity = Vector();
        ball->followPoint = ball->position + c.followOffset;
        ball->body->airborneTime = c.airborne;
        ball->Update();
        EXPECT_TRUE(ball->primedToBreak) << c.what;
        EXPECT_EQ(ball->finished, c.finished) << c.what;
    }
}

// The searches relax step by step; the ball's last ground is at the origin.
TEST_F(RespawnTest, SearchesRelaxInTheOrderOfTheGravityMode)
{
    struct Case {
        const char* what;
        int mode;
        const char* tag;
        std::vector<std::pair<const char*, Vector>> spots;
        Vector expected;     // the chosen marker
        const char* tagAfter;
    };
    const Case cases[] = {
        {"mode 0 keeps the tag when it drops the height rule",
         0, "(Q)", {{"SAFESPOT", {300, 0, 0}}, {"SAFESPOT(Q)", {50, -100, 0}}}, {50, -100, 0}, "(Q)"},
        {"mode 0 clears the tag last",
         0, "(Q)", {{"SAFESPOT(R)", {300, -100, 0}}, {"SAFESPOT(R)", {400, 0, 0}}}, {300, -100, 0}, ""},
        {"mode 1 clears the tag after the first search",
         1, "(Q)", {{"SAFESPOT [X](Q)", {-100, 0, 0}}, {"SAFESPOT [X]", {0, 0, 300}}}, {0, 0, 300}, ""},
        {"mode 1 drops the height rule last",
         1, "", {{"SAFESPOT [X]", {-100, 0, 0}}, {"SAFESPOT [X]", {-200, 0, 0}}}, {-100, 0, 0}, ""},
        {"mode 2 takes only [Z] spots not behind the ground along +z",
         2, "", {{"SAFESPOT [Z]", {0, 0, 100}}, {"SAFESPOT", {10, 0, 0}}, {"SAFESPOT [Z]", {0, 200, -20}}},
         {0, 200, -20}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level.markers.clear();
        level.markers.push_back(content::MakeMarker("START1-1", {0, 0, 0}));
        for (const auto& [name, p] : c.spots)
            AddSpot(name, p);
        MakeBoard();
        Ball* ball = PlayerBall();
        SetGravityMode(ball, c.mode);
        ball->safeTag = c.tag;
        ball->lastGround = Vector();
        ball->Respawn();
        const Vector up[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
        EXPECT_EQ(ball->position, c.expected + up[c.mode] * ball->radius);
        EXPECT_EQ(ball->safeTag, c.tagAfter);
    }
}

TEST_F(RespawnTest, BallWaitingOverASpotAboveTheFloorNeitherFallsNorBreaks)
{
    // An arena takes spots with floor up to 40 below them.
    level.markers.clear();
    level.markers.push_back(content::MakeMarker("START1-1", {0, 0, 0}));
    AddSpot("SAFESPOT", {200, 39, 0});
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->lastGround = Vector(200, 0, 0);
    ball->Respawn();
    const Vector spot = ball->position;
    for (int i = 0; i < 300; ++i)
        ball->Update();
    EXPECT_FALSE(ball->primedToBreak);
    EXPECT_FALSE(ball->finished);
    EXPECT_EQ(ball->position, spot);
    EXPECT_EQ(ball->body->velocity, Vector()) << "released, it starts from rest";

    ball->respawnHold = false; // its player steers: now it drops to the floor
    for (int i = 0; i < 100; ++i)
        ball->Update();
    EXPECT_NEAR(ball->position.y, ball->radius, 2.0f);
    EXPECT_FALSE(ball->finished);
}

TEST_F(RespawnTest, PartyBallAvoidsTheSpotItsPartnerHolds)
{
    struct Case {
        const char* what;
        bool arena;
        bool partnerRespawned;   // waiting on the spot, one radius above its marker
    };
    const Case cases[] = {
        {"partner near the spot", false, false},
        {"partner waiting on the spot", false, true},
        {"arena: partner waiting on the spot", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level.markers.clear();
        level.markers.push_back(content::MakeMarker("START2-1", {0, 0, 0}));
        level.markers.push_back(content::MakeMarker("START2-2", {60, 0, 0}));
        AddSpot("SAFESPOT", {200, 0, 0});
        AddSpot("SAFESPOT near", {20.3f, 0.07f, -3.1f});
        host.partyMode = true;
        host.arenaMode = c.arena;
        records[1].inactive = false;
        MakeBoard();
        ASSERT_NE(PlayerBall(1), nullptr);
        PlayerBall(1)->lastGround = Vector();
        if (c.partnerRespawned) {
            for (int i = 0; i < 20 && (PlayerBall(1)->position - Vector(20.3f, 26.07f, -3.1f)).Length() > 1e-3f; ++i)
                PlayerBall(1)->Respawn();
            ASSERT_EQ(PlayerBall(1)->position, Vector(20.3f, 26.07f, -3.1f));
        } else {
            PlayerBall(1)->position = Vector(20.3f, 10, -3.1f);
        }
        for (int i = 0; i < (c.arena ? 10 : 1); ++i) {
            PlayerBall(0)->lastGround = Vector();
            PlayerBall(0)->position = Vector(0, -900, 0); // fallen out
            PlayerBall(0)->Respawn();
            EXPECT_EQ(PlayerBall(0)->position, Vector(200, 26, 0)) << "the partner holds the nearer spot";
        }
    }
}

TEST_F(RespawnTest, ArenaPicksOnlySpotsWithFloorBelowAndFallsBackToGravityDown)
{
    level.markers.clear();
    level.markers.push_back(content::MakeMarker("START1-1", {0, 0, 0}));
    AddSpot("SAFESPOT high", {0, 300, 0});
    AddSpot("SAFESPOT", {100, 0, 0});
    host.arenaMode = true;
    MakeBoard();
    Ball* ball = PlayerBall();
    for (int i = 0; i < 10; ++i) {
        ball->SetGravityZ();
        ball->Respawn();
        EXPECT_EQ(ball->gravityMode, 0);
        EXPECT_EQ(ball->body->gravityDirection, Vector(0, -1, 0));
        EXPECT_EQ(ball->position, Vector(100, 26, 0)) << "no floor within 40 below the high spot";
    }
}

TEST_F(BallTest, SparkleAddsAStarNearTheBallWhileTicksRemainAfterTheCountDown)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->sparkleTicks = 3;
    for (int i = 0; i < 4; ++i)
        ball->Update();
    ASSERT_EQ(board->effects.Count(), 2) << "3 ticks give 2 stars: the count goes down first";
    for (int i = 0; i < board->effects.Count(); ++i) {
        auto* star = static_cast<Particle*>(board->effects.Get(i));
        EXPECT_EQ(star->velocity, Vector());
        EXPECT_LE(std::fabs(star->position.y - ball->position.y), 24.0f + 1.0f);
    }
}

TEST_F(BallTest, WindComesAfterTheStepAndATeleportEndsTheTick)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->respawnHold = false;
    ball->body->gravityStrength = 0.0f;
    ball->body->velocity = Vector();
    ball->position = Vector(0, 300, 0);
    ball->wind = Vector(5, 0, 0);
    ball->snapFollow = true;
    ball->Update();
    EXPECT_NEAR(ball->position.x, 5.0f, 1e-3f);
    EXPECT_NEAR(ball->transform.position.x, 0.0f, 1e-3f) << "the transform takes the step without the wind";
    EXPECT_EQ(ball->wind, Vector());
    EXPECT_EQ(ball->followPoint, ball->position) << "a snap puts the follow point on the ball";
    EXPECT_FALSE(ball->snapFollow);

    ball->teleport = true;
    ball->teleportPoint = Vector(-70, 80, 90);
    ball->Update();
    EXPECT_EQ(ball->position, Vector(-70, 80, 90));
    EXPECT_FALSE(ball->teleport);
}
