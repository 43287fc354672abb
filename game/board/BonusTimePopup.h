#pragma once

#include "game/board/PlayerRecord.h"
#include "game/board/Popup.h"

// The time a player is given: after a delay it counts from the record's pending time onto
// its clock, then lingers a moment. It holds the race (the countdown) until 50 ticks after
// the delay.
class BonusTimePopup : public Popup {
public:
    static constexpr int kLifetime = 200000;
    static constexpr int kDelay = 200;
    static constexpr int kHoldAfterDelay = 50;
    static constexpr int kLinger = 100;
    static constexpr int kStep = 5;
    static constexpr int kFastStep = 25;

    // label: "RACE TIME:" at the start of a race, "EXTRA TIME:" for time won on the way.
    // pending: the record's time it counts from, the race time or the extra time.
    BonusTimePopup(Board* board, PlayerRecord* record, const char* label, bool fast = false,
                   int PlayerRecord::*pending = &PlayerRecord::bonusTime);

    void Update() override;
    void Draw(Graphics* graphics) override;

    const char* label;   // not owned
    bool fast;
    int PlayerRecord::*pending;
    float x = 50.0f;
    float y = 200.0f;
    int delay = kDelay;
};
