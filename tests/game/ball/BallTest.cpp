#include "game/ball/Ball.h"

#include "tests/game/board/BoardFixture.h"
#include "world/level/MeshMarker.h"

#include <gtest/gtest.h>

#include <memory>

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
