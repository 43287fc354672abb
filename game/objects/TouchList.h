#pragma once

#include <cstdint>
#include <vector>

class Ball;

// A ball on an object and the ticks it still counts as there.
struct BallTouch {
    Ball* ball;
    int32_t timer;
};

// The balls that touch a carrying object: each touch sets the ball's timer to 10, each tick of
// the object takes one off and drops the balls whose timer ran out. A ball therefore counts as
// on the object until 10 ticks after its last touch.
class TouchList {
public:
    static constexpr int32_t kTouchTicks = 10;

    void Touch(Ball* ball);
    // One tick: every timer down by one; the records at 0 or below are dropped.
    void CountDown();
    // The board deletes the ball: its record goes at once.
    void Forget(Ball* ball);
    bool Holds(const Ball* ball) const;

    const std::vector<BallTouch>& Records() const { return records; }
    bool Empty() const { return records.empty(); }

private:
    std::vector<BallTouch> records;
};
