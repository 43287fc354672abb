#include "game/ball/Ball.h"
#include "game/ball/BallShard.h"

#include "content/writers/FontWriter.h"
#include "engine/core/MathHelper.h"
#include "engine/core/MatrixMath.h"
#include "engine/graphics/Font.h"
#include "tests/game/SpyModel.h"
#include "tests/game/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

class BallDrawTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        const std::pair<Model* GlobalResources::*, const char*> slots[] = {
            {&GlobalResources::sphereMesh, "shell"},        {&GlobalResources::sphereBreak1Mesh, "half1"},
            {&GlobalResources::sphereBreak2Mesh, "half2"},  {&GlobalResources::whiskitWaitingMesh, "waiting"},
            {&GlobalResources::whiskitTrot1Mesh, "trot1"},  {&GlobalResources::whiskitTrot2Mesh, "trot2"},
            {&GlobalResources::whiskitTrot3Mesh, "trot3"},  {&GlobalResources::tarSphereMesh, "tar"},
            {&GlobalResources::dizzyMesh, "dizzy"},
        };
        for (const auto& [slot, name] : slots) {
            models.push_back(std::make_unique<SpyModel>(graphics.get(), name, &log));
            resources.*slot = models.back().get();
        }
    }

    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> names;
        for (const SpyDraw& d : log)
            names.push_back(d.model);
        return names;
    }

    std::vector<SpyDraw> log;
    std::vector<std::unique_ptr<SpyModel>> models;
};

using Names = std::vector<std::string>;

void ExpectColor(const Color& got, const Color& want, const char* what)
{
    EXPECT_FLOAT_EQ(got.r, want.r) << what;
    EXPECT_FLOAT_EQ(got.g, want.g) << what;
    EXPECT_FLOAT_EQ(got.b, want.b) << what;
    EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

} // namespace

TEST_F(BallDrawTest, ShellBackAndFrontAroundTheRodentThenGlueAndDizzyStars)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->tint = Color(0.5f, 0.6f, 0.7f, 1.0f);
    ball->alpha = 0.8f;
    ball->runPhase = 2.7f;
    ball->glueBlobs.push_back({Vector(0, -1, 0), 1, false});
    ball->dizzyTicks = 25;
    graphics->SetCullSetting(Graphics::CullCounterClockwise);
    graphics->frameCounter = 0; // the very first frame still places the shell
    ball->Draw(graphics.get());

    ASSERT_EQ(Drawn(), (Names{"shell", "shell", "trot2", "shell", "tar", "dizzy", "dizzy"}));
    EXPECT_FALSE(log[0].depthWrite);
    EXPECT_FLOAT_EQ(log[0].tintColor.a, 0.4f) << "the back of the shell at half alpha";
    EXPECT_FLOAT_EQ(log[0].tintColor.g, 0.6f);
    EXPECT_EQ(log[0].cull, Graphics::CullCounterClockwise);
    EXPECT_NEAR(log[0].at.At(1, 1), 1.05f, 1e-4f) << "shell scale radius / 26 x 1.05";
    EXPECT_NEAR(log[0].at.At(4, 1), ball->position.x, 1e-3f) << "shell at the ball";
    EXPECT_NEAR(log[0].at.At(4, 3), ball->position.z, 1e-3f);
    EXPECT_EQ(log[1].cull, Graphics::CullClockwise) << "the inside of the shell";
    EXPECT_EQ(log[2].cull, Graphics::CullCounterClockwise);
    ExpectColor(log[2].tintColor, Color(1, 1, 1, 0.8f), "the rodent untinted");
    ExpectColor(log[3].tintColor, Color(0.5f, 0.6f, 0.7f, 0.8f), "the front of the shell");
    EXPECT_FLOAT_EQ(log[5].tintColor.a, 0.5f) << "dizzy stars fade over the last 50 ticks";
    EXPECT_FALSE(log[5].depthWrite);
    EXPECT_TRUE(graphics->depthWrite);
    EXPECT_FALSE(graphics->tint);

    // The rodent stands at the ball's position, scaled to the radius.
    EXPECT_NEAR(log[2].at.At(4, 1), ball->position.x, 1e-3f);
    EXPECT_NEAR(log[2].at.At(4, 2), ball->position.y, 1e-3f);

    // A piece of shell carries no rodent; a fading piece no glue and no shadow.
    log.clear();
    ball->shellMesh = Ball::ShellHalf1;
    ball->fadingOut = true;
    ball->dizzyTicks = 0;
    ball->Draw(graphics.get());
    EXPECT_EQ(Drawn(), (Names{"half1", "half1", "half1"}));
    size_t draws = backend->calls.size();
    ball->DrawShadow(graphics.get());
    EXPECT_EQ(backend->calls.size(), draws);

    log.clear();
    ball->shellMesh = Ball::NoShell;
    ball->runPhase = 0.0f;
    ball->Draw(graphics.get());
    EXPECT_EQ(Drawn(), (Names{"waiting"}));
}

TEST_F(BallDrawTest, SecondViewOfAFrameKeepsThePose)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->inTube = true; // shaken: a second rebuild would move it
    graphics->frameCounter = 7;
    ball->Draw(graphics.get());
    ball->Draw(graphics.get());
    ASSERT_EQ(log[0].model, "shell");
    const size_t perDraw = log.size() / 2;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(log[0].at.m[i], log[perDraw].at.m[i]);
    EXPECT_EQ(ball->frameStamp, 7u);
}

TEST_F(BallDrawTest, DepthSphereWritesNoColour)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    backend->calls.clear();
    ball->DrawDepth(graphics.get());
    ASSERT_EQ(Drawn(), (Names{"shell"}));
    EXPECT_NEAR(log[0].at.At(1, 1), 26.0f / 23.5f, 1e-4f);
    auto writes = backend->RenderStates(platform::RenderState::ColorWriteEnable);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]->value, 0u);
    EXPECT_EQ(writes[1]->value, uint32_t(platform::ColorWriteAll));
}

TEST_F(BallDrawTest, BrokenBallLeavesThreePiecesThatMoveEveryFifthTick)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->position = Vector(0, 200, 0);
    ball->Break();
    ASSERT_EQ(board->extraBalls.Count(), 3);
    auto* piece = dynamic_cast<BallShard*>(static_cast<Ball*>(board->extraBalls.Get(0)));
    ASSERT_NE(piece, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<Ball*>(board->extraBalls.Get(i))->shellMesh, i + 1);

    // The first update steps at once, the next four wait.
    Vector start = piece->position;
    piece->Update();
    EXPECT_NE(piece->position, start);
    EXPECT_FLOAT_EQ(piece->alpha, 1.0f - BallShard::kFadePerTick);
    Vector stepped = piece->position;
    for (int i = 0; i < 4; ++i)
        piece->Update();
    EXPECT_EQ(piece->position, stepped);
    piece->Update();
    EXPECT_NE(piece->position, stepped);
    for (int i = 0; i < 200 && !piece->finished; ++i)
        piece->Update();
    EXPECT_TRUE(piece->finished);
    EXPECT_EQ(piece->alpha, 0.0f);

    // Placed pieces start at their points; past the list's end at the ball.
    Ball* other = new Ball(board.get());
    other->Init();
    other->position = Vector(5, 6, 7);
    board->balls.Add(other);
    other->BreakWithPieces({Vector(1, 2, 3)});
    ASSERT_EQ(board->extraBalls.Count(), 6);
    EXPECT_EQ(static_cast<Ball*>(board->extraBalls.Get(3))->position, Vector(1, 2, 3));
    EXPECT_EQ(static_cast<Ball*>(board->extraBalls.Get(4))->position, Vector(5, 6, 7));
}

TEST_F(BallDrawTest, FloatingTextOnlyInTimedRaces)
{
    content::FontFile file;
    file.glyphs.push_back({'A', 0, 0, 0, 7, 9, 10, 0, 0});
    const std::string folder = (dir / "font").string();
    ASSERT_TRUE(content::WriteFont(folder, file, {content::Image(16, 16, 0xffffffffu)}));
    Font font(graphics.get(), folder.c_str());
    resources.fontShowcard14 = &font;
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->popupText = std::make_unique<std::string>("A");
    const struct {
        const char* what;
        bool practice, untimed;
        size_t draws;
    } cases[] = {
        {"tournament race: text and shadow", false, false, 2},
        {"practice race", true, false, 0},
        {"time trial, party race or arena", false, true, 0},
    };
    for (const auto& c : cases) {
        host.practice = c.practice;
        host.untimed = c.untimed;
        backend->calls.clear();
        ball->DrawPopup(graphics.get());
        EXPECT_EQ(backend->Count(platform::RecordedKind::DrawUP), c.draws) << c.what;
    }
}

TEST_F(BallDrawTest, ShellRollsWithTheDistanceRolledAndKeepsStillWhileNotUpdated)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->respawnHold = false;
    ball->position = Vector(0, 27, 0);
    ball->body->velocity = Vector(3, 0, 0);
    uint32_t frame = 0;
    graphics->frameCounter = frame;
    ball->Draw(graphics.get());
    const float startX = ball->position.x;
    for (int i = 0; i < 10; ++i) {
        ball->Update();
        graphics->frameCounter = ++frame;
        ball->Draw(graphics.get());
    }
    const float rolled = ball->position.x - startX;
    ASSERT_GT(rolled, 10.0f);
    ASSERT_LT(rolled, 80.0f);

    // Two degrees a unit, the top of the shell turning toward the motion.
    auto topOfShell = [this]() {
        const SpyDraw& last = log[log.size() - 1];
        EXPECT_EQ(last.model, "shell");
        Vector top = Vec3TransformNormal(Vector(0, 1, 0), last.at.m);
        top.Normalize();
        return top;
    };
    const float theta = MathHelper::Radians(2.0f * rolled);
    const Vector top = topOfShell();
    EXPECT_NEAR(top.x, std::sin(theta), 1e-3f);
    EXPECT_NEAR(top.y, std::cos(theta), 1e-3f);
    EXPECT_NEAR(top.z, 0.0f, 1e-3f);

    // Frames without an update (a paused board) show the same pose.
    for (int i = 0; i < 3; ++i) {
        graphics->frameCounter = ++frame;
        ball->Draw(graphics.get());
    }
    const Vector still = topOfShell();
    EXPECT_NEAR(still.x, top.x, 1e-5f);
    EXPECT_NEAR(still.y, top.y, 1e-5f);
}

TEST_F(BallDrawTest, RespawnCircleIsDrawnWithThePlanesMovedOutAndBack)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->respawnHold = true;
    const float nearBefore = graphics->nearPlane, farBefore = graphics->farPlane;
    backend->calls.clear();
    ball->Draw(graphics.get());
    std::vector<std::pair<float, float>> planes;   // near, far of each projection sent
    for (const platform::RecordedCall* call : backend->Calls(platform::RecordedKind::Transform)) {
        if (call->id != uint32_t(platform::TransformKind::Projection))
            continue;
        const float m33 = call->matrix[10], m43 = call->matrix[14];
        const float nearPlane = -m43 / m33;
        planes.push_back({nearPlane, m33 * nearPlane / (m33 - 1.0f)});
    }
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_NEAR(planes[0].first, nearBefore + 1.5f, 1e-2f);
    EXPECT_NEAR(planes[0].second, farBefore + 1.5f, 1.0f);
    EXPECT_NEAR(planes[1].first, nearBefore, 1e-2f);
    EXPECT_NEAR(planes[1].second, farBefore, 1.0f);
    EXPECT_EQ(graphics->nearPlane, nearBefore);
    EXPECT_EQ(graphics->farPlane, farBefore);
}
