#pragma once

#include "engine/core/String.h"

class Ball;

// One player's state across the races of a game mode. Plain data: boards, popups, the
// tournament and the shell read and write the fields directly.
class PlayerRecord {
public:
    PlayerRecord() = default;
    virtual ~PlayerRecord() = default;
    PlayerRecord(const PlayerRecord&) = delete;
    PlayerRecord& operator=(const PlayerRecord&) = delete;

    // All the time still waiting to be added to the clock.
    int PendingTime() const { return bonusTime + extraTime; }

    bool stopped = false;     // out of the current race; no longer steered
    bool inactive = true;     // takes no part in this game mode
    Ball* ball = nullptr;     // on the current board; not owned
    int number = 0;           // 0-3
    float score = 0.0f;
    int clock = 0;            // hundredths
    int bonusTime = 0;        // hundredths of race time waiting to be added to the clock
    int extraTime = 0;        // hundredths of extra time won in the race, waiting likewise
    bool won = false;
    int brokenBalls = 0;
    int dizziedBalls = 0;
    int finishState = 0;      // 0-5
    int finishTimer = 0;      // ticks
    int racesFinished = 0;
    String nemesis;           // title of the race that ended the tournament
    String extraText1;
    String extraText2;
};
