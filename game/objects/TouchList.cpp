/*
 * Keeps at most one countdown record for each ball: a touch renews it, and expiry or Forget
 * removes it. The owner has to call CountDown regularly, or balls that left would stay listed.
 */
#include "game/objects/TouchList.h"

#include <algorithm>

void TouchList::Touch(Ball* ball)
{
    for (BallTouch& record : records) {
        if (record.ball == ball) {
            record.timer = kTouchTicks;
            return;
        }
    }
    // A new record survives nine calls of CountDown and goes at the tenth.
    records.push_back({ball, kTouchTicks});
}

void TouchList::CountDown()
{
    for (BallTouch& record : records)
        --record.timer;
    records.erase(std::remove_if(records.begin(), records.end(), [](const BallTouch& r) { return r.timer <= 0; }),
                  records.end());
}

void TouchList::Forget(Ball* ball)
{
    records.erase(std::remove_if(records.begin(), records.end(), [ball](const BallTouch& r) { return r.ball == ball; }),
                  records.end());
}

bool TouchList::Holds(const Ball* ball) const
{
    return std::any_of(records.begin(), records.end(), [ball](const BallTouch& r) { return r.ball == ball; });
}
