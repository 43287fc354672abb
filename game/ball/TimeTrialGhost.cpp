/*
 * Stores a ball's look tick by tick and puts it back on another ball later. PlayFrame only reads
 * the frame at playbackIndex and Advance only moves the index, so playback needs both.
 */
#include "game/ball/TimeTrialGhost.h"

#include "game/ball/Ball.h"

void TimeTrialGhost::RecordFrame(const Ball& ball)
{
    GhostFrame frame;
    frame.position = ball.position;
    frame.facing[0] = ball.facing[0];
    frame.facing[1] = ball.facing[1];
    frame.runPhase = ball.runPhase;
    frame.gravityMode = static_cast<int8_t>(ball.gravityMode);
    frame.tiltX = ball.tiltX;
    frame.tiltZ = ball.tiltZ;
    frame.radius = ball.radius;
    frames.push_back(frame);
}

void TimeTrialGhost::PlayFrame(Ball& ball) const
{
    // Also covers an empty recording, where index 0 is already past the end.
    if (playbackIndex < 0 || playbackIndex >= int(frames.size()))
        return;
    const GhostFrame& frame = frames[size_t(playbackIndex)];
    // From where the ghost was to the frame, so that it rolls along the recorded motion.
    ball.transform.SetPosition(ball.position.x, ball.position.y, ball.position.z, true);
    ball.transform.SetPosition(frame.position.x, frame.position.y, frame.position.z, false);
    ball.position = frame.position;
    ball.facing[0] = frame.facing[0];
    ball.facing[1] = frame.facing[1];
    ball.runPhase = frame.runPhase;
    ball.gravityMode = frame.gravityMode;
    ball.tiltX = frame.tiltX;
    ball.tiltZ = frame.tiltZ;
    ball.radius = frame.radius;
}

void TimeTrialGhost::Advance()
{
    // With three frames the index stops at 2, so the ghost stays where the run ended.
    if (playbackIndex + 1 < int(frames.size()))
        ++playbackIndex;
}
