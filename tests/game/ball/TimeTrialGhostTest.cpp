/*
 * Checks that a ghost recorded from one ball can be played back on another. RecordFrame appends a
 * snapshot of the runner, PlayFrame writes the frame at playbackIndex to the shown ball, and
 * Advance moves that index on until it stays at the last frame. Each playback step is therefore
 * PlayFrame followed by Advance.
 */
#include "game/ball/TimeTrialGhost.h"

#include "game/ball/Ball.h"
#include "tests/game/board/BoardFixture.h"

#include <gtest/gtest.h>

namespace {

class TimeTrialGhostTest : public BoardFixture {};

}  // namespace

TEST_F(TimeTrialGhostTest, PlaybackCopiesEachFrameAndHoldsTheLast)
{
    MakeBoard();
    Ball runner(board.get());
    TimeTrialGhost ghost;
    // The recorded values differ from tick to tick, except the height, so a wrong frame shows up.
    for (int tick = 0; tick < 3; ++tick) {
        runner.position = Vector(10.0f * tick, 1.0f, -5.0f * tick);
        runner.facing[0] = 0.5f * tick;
        runner.runPhase = 0.25f * tick;
        runner.gravityMode = tick;
        runner.tiltX = 3.0f * tick;
        runner.tiltZ = -3.0f * tick;
        runner.radius = 20.0f + tick;
        ghost.RecordFrame(runner);
    }
    ASSERT_EQ(ghost.frames.size(), 3u);
    EXPECT_EQ(ghost.bestTime, TimeTrialGhost::NoTime) << "no finished run yet";
    EXPECT_FALSE(ghost.HasTime());

    Ball shown(board.get());
    // Five steps over three frames give the indices 0, 1, 2, 2, 2.
    for (int step = 0; step < 5; ++step) {
        ghost.PlayFrame(shown);
        const int frame = step < 3 ? step : 2;
        EXPECT_EQ(ghost.playbackIndex, frame);
        EXPECT_EQ(shown.position, Vector(10.0f * frame, 1.0f, -5.0f * frame));
        EXPECT_EQ(shown.facing[0], 0.5f * frame);
        EXPECT_EQ(shown.runPhase, 0.25f * frame);
        EXPECT_EQ(shown.gravityMode, frame);
        EXPECT_EQ(shown.tiltX, 3.0f * frame);
        EXPECT_EQ(shown.tiltZ, -3.0f * frame);
        EXPECT_EQ(shown.radius, 20.0f + frame);
        EXPECT_EQ(shown.transform.position, shown.position);
        ghost.Advance();
    }
    EXPECT_EQ(shown.transform.previousPosition, Vector(20.0f, 1.0f, -10.0f))
        << "on the last frame it stands still: no roll";
}

TEST_F(TimeTrialGhostTest, AnEmptyGhostLeavesTheBallWhereItWasMade)
{
    MakeBoard();
    Ball shown(board.get());
    shown.position = Vector(7.0f, 8.0f, 9.0f);
    TimeTrialGhost ghost;
    // With no frames the index must stay at 0 and PlayFrame has nothing to copy.
    ghost.Advance();
    ghost.PlayFrame(shown);
    EXPECT_EQ(ghost.playbackIndex, 0);
    EXPECT_EQ(shown.position, Vector(7.0f, 8.0f, 9.0f));
}
