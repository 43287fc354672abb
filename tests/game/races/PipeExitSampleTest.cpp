// The Odd race's jump pipes on the sample course: a ball that pops up out of a pipe's far end
// passes into its pop-out zone, which plays the pop and keeps the landing from counting as a fall.

#include "tests/support/RaceStart.h"

#include "world/level/MeshWorld.h"

namespace {

class PipeExitSampleTest : public RaceStart {};

constexpr int kOddRace = 8;
constexpr float kJumpSpeed = 16.0f;   // what the jump pads give a ball

}  // namespace

TEST_F(PipeExitSampleTest, ABallPoppingUpOutOfAJumpPipeEntersItsPopOutZone)
{
    Board& odd = StartRace(kOddRace);
    while (PlayerBall()->frozen)   // the count-down to GO
        game->Update();
    for (const char* exit : {"JUMPPIPE1", "JUMPPIPE2"}) {
        SCOPED_TRACE(exit);
        bool found = false;
        const Vector mouth = odd.levelWorld->FindMarker(exit, &found);
        ASSERT_TRUE(found);
        Ball* ball = PlayerBall();
        ball->triggerTimers[Ball::PopOutTimer] = 0;
        ball->fallImmunityTicks = 0;
        ball->teleportPoint = mouth;
        ball->teleport = true;
        game->Update();
        ball->body->velocity = Vector(0.0f, kJumpSpeed, 0.0f);
        float poppedAt = -1e9f;
        for (int tick = 0; tick < 30 && poppedAt < -1e8f; ++tick) {
            game->Update();
            if (ball->triggerTimers[Ball::PopOutTimer] > 0)
                poppedAt = ball->position.y;
        }
        EXPECT_GT(poppedAt, mouth.y) << "it pops on the way up";
        EXPECT_GT(ball->fallImmunityTicks, 0);
    }
}
