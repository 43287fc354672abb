#pragma once

#include <string>
#include <vector>

#include "game/ball/GhostFrame.h"

class Ball;

// A time trial's run of player 1's ball, one frame a tick, and its place in playing it back
// on the ghost ball. Ghosts live in memory only.
class TimeTrialGhost {
public:
    // The best time of a run that never reached the goal.
    static constexpr int NoTime = 9999999;

    TimeTrialGhost() = default;
    virtual ~TimeTrialGhost() = default;
    TimeTrialGhost(const TimeTrialGhost&) = delete;
    TimeTrialGhost& operator=(const TimeTrialGhost&) = delete;

    void RecordFrame(const Ball& ball);
    // Puts the ball on the frame at the playback index; outside the frames it stays as it is.
    void PlayFrame(Ball& ball) const;
    // One frame on, held at the last.
    void Advance();
    bool HasTime() const { return bestTime != NoTime; }

    std::vector<GhostFrame> frames;
    int playbackIndex = 0;
    std::string levelName;   // the title of the recorded race
    int bestTime = NoTime;   // hundredths
};
