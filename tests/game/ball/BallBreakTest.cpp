/*
 * Checks what breaking a ball does: which sound plays, what the three pieces take over from the
 * ball, and that one ball is reported broken only once. Each test makes a board, sets the state of
 * a ball directly and breaks it through Break, BreakWithPieces or a tick of Update. The results
 * are then read from the board's extraBalls, from the events of the silent sound device, or from
 * the list a counting board keeps.
 */
#include "game/ball/Ball.h"
#include "game/ball/BallShard.h"

#include "content/writers/SoundWriter.h"
#include "engine/audio/SoundSystem.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "tests/game/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the breaks the board is told of.
class CountingBoard : public Board {
public:
    using Board::Board;
    // Keeps duplicates and does not pass the call on to Board, so a ball reported twice is listed
    // twice.
    void OnBallBroken(Ball* ball) override { broken.push_back(ball); }
    std::vector<Ball*> broken;
};

class BallBreakTest : public BoardFixture {
protected:
    // The balls hold channels of the sounds, and the sound system needs the app.
    void TearDown() override
    {
        board.reset();
        sounds.reset();
        BoardFixture::TearDown();
    }

    // The reference points into the board that the fixture now owns, so it holds only until that
    // board is reset or replaced.
    CountingBoard& MakeCountingBoard()
    {
        auto counting = std::make_unique<CountingBoard>(&host);
        CountingBoard& made = *counting;
        board = std::move(counting);
        board->LoadLevel(WriteLevel().c_str());
        board->Load();
        board->SetupLevel();
        return made;
    }

    // The three break sounds on a silent device; buffer i belongs to sound i.
    void LoadBreakSounds()
    {
        auto owned = std::make_unique<platform::NullSoundDevice>();
        // The plain pointer is taken before ownership moves to the sound system; it is good only
        // as long as sounds lives.
        device = owned.get();
        sounds = std::make_unique<SoundSystem>(app.get(), std::move(owned));
        content::SoundData data;
        data.samples.assign(64, 0.25f);
        // The order here fixes the buffer numbers that the cases of the sound test expect: 0, 1
        // and 2.
        Sound** slots[] = {&resources.soundBallbreak, &resources.soundBallbreaksmall, &resources.soundExplode};
        int i = 0;
        for (Sound** slot : slots) {
            const std::string name = (dir / ("break" + std::to_string(i++))).string();
            ASSERT_TRUE(content::WriteWav(name + ".wav", data));
            *slot = sounds->LoadSound(name.c_str(), 0);
        }
    }

    // The cast is unchecked, so the caller makes sure first that extraBalls holds an entry i.
    Ball* Piece(int i) const { return static_cast<Ball*>(board->extraBalls.Get(i)); }

    platform::NullSoundDevice* device = nullptr;
    std::unique_ptr<SoundSystem> sounds;
};

} // namespace

TEST_F(BallBreakTest, BreakSoundFollowsHeatAndSize)
{
    LoadBreakSounds();
    const struct {
        const char* what;
        // Full heat is the threshold: 0.99 still gives the plain sound, and 1.0 wins even over
        // shrunk.
        float sizzle;
        bool shrunk;
        int sound;   // 0 ballbreak, 1 ballbreaksmall, 2 explode
    } cases[] = {
        {"plain", 0.0f, false, 0},
        {"warm but not at full heat", 0.99f, false, 0},
        {"shrunk", 0.0f, true, 1},
        {"at full heat, even shrunk", 1.0f, true, 2},
    };
    for (const auto& c : cases) {
        MakeBoard();
        Ball* ball = PlayerBall();
        ball->sizzle = c.sizzle;
        ball->shrunk = c.shrunk;
        // The device is shared by all the cases, so earlier events are dropped and only what Break
        // plays is compared.
        device->events.clear();
        ball->Break();
        EXPECT_EQ(device->PlayedBuffers(), (std::vector<int>{c.sound})) << c.what;
    }
}

TEST_F(BallBreakTest, PiecesTakeTheBallsGravityAndLeapAgainstIt)
{
    struct Case {
        const char* what;
        int mode;
        bool placed;        // BreakWithPieces
        Vector gravity;     // of the pieces
    };
    const Case cases[] = {
        {"down", 0, false, {0, -1, 0}},
        {"along x", 1, false, {-1, 0, 0}},
        {"along z", 2, false, {0, 0, 1}},
        {"placed pieces keep the ordinary gravity", 2, true, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeBoard();
        Ball* ball = PlayerBall();
        SetGravityMode(ball, c.mode);
        ball->SetTint(Color(0.2f, 0.4f, 0.6f, 1.0f));
        ball->radius = 30;
        // Three different components, so a swapped or lost axis would show when the pieces'
        // velocity is compared.
        ball->body->velocity = Vector(1, 2, 3);
        if (c.placed)
            ball->BreakWithPieces({Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9)});
        else
            ball->Break();
        // This has to stop the test on failure, since the loop reads pieces 0 to 2 without a
        // check.
        ASSERT_EQ(board->extraBalls.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            Ball* piece = Piece(i);
            EXPECT_NE(dynamic_cast<BallShard*>(piece), nullptr);
            EXPECT_TRUE(piece->fadingOut);
            EXPECT_EQ(piece->shellMesh, i + 1);
            EXPECT_EQ(piece->body->gravityDirection, c.gravity);
            EXPECT_EQ(piece->body->velocity, Vector(1, 2, 3));
            EXPECT_EQ(piece->radius, 30.0f);
            EXPECT_FLOAT_EQ(piece->response, 0.01f);
            EXPECT_FLOAT_EQ(piece->bounce, 0.5f);
            EXPECT_FLOAT_EQ(piece->tint.b, 0.6f);
            // A lift of 2 against gravity plus a random push of 0 to 9 the same way, each
            // counted 2.5 times on a fading piece.
            const float against = -(piece->push.x * c.gravity.x + piece->push.y * c.gravity.y +
                                    piece->push.z * c.gravity.z);
            EXPECT_GE(against, 5.0f);
            EXPECT_LE(against, 27.5f);
        }
        if (c.placed) {
            EXPECT_EQ(Piece(1)->position, Vector(4, 5, 6));
        }

        // A piece cannot break again.
        const size_t effects = size_t(board->effects.Count());
        // The piece must stay unfinished and add neither pieces nor effects, so both counts are
        // compared with those from before.
        Piece(0)->Break();
        EXPECT_FALSE(Piece(0)->finished);
        EXPECT_EQ(board->extraBalls.Count(), 3);
        EXPECT_EQ(size_t(board->effects.Count()), effects);
    }
}

TEST_F(BallBreakTest, PrimedBallLandingBreaksOnceInItsTick)
{
    CountingBoard& counting = MakeCountingBoard();
    Ball* ball = PlayerBall();
    ball->respawnHold = false;
    ball->primedToBreak = true;
    // It lands within the tick and hardly moves down: both the landing and the short step
    // would break it.
    ball->position = Vector(0, ball->radius + 1.0f, 0);
    // The ball starts 1 above its resting height and moves 1.5 down, which brings it to the floor
    // within a single Update.
    ball->body->velocity = Vector(0, -1.5f, 0);
    ball->Update();
    EXPECT_TRUE(ball->finished);
    // Comparing the whole list also catches a second report of the same ball.
    EXPECT_EQ(counting.broken, (std::vector<Ball*>{ball}));
    EXPECT_EQ(board->extraBalls.Count(), 3);

    // A ball that already fell out this tick is not reported again either.
    Ball* other = new Ball(board.get());
    board->balls.Add(other);
    // Setting the flag by hand puts the ball in the state of one that has fallen out, without
    // running a tick.
    other->finished = true;
    other->Break();
    // The one entry is still that of the first ball.
    EXPECT_EQ(counting.broken.size(), 1u);
}
