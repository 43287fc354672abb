#pragma once

#include "engine/core/Vector.h"
#include "game/courses/races/RaceBoard.h"

class DropLifter;

// The Odd race: gravity switches turn the ball toward a wall and back, pipes jump it ahead, a
// switch shrinks it for a narrow stretch and another grows it again, a lifter drops under it,
// and a random pipe, once taken off PIPSQUEAK, starts three launchers firing chrome balls.
class BoardLevel6 : public RaceBoard {
public:
    static constexpr int kLaunchPoints = 3;
    static constexpr int kFirstLaunchWait = 200;
    // No launch while the board holds more balls than this, nor after this many launches.
    static constexpr int kMostBallsOnBoard = 9;
    static constexpr int kMostLaunches = 99;
    static constexpr float kGrownRadius = 26.0f;
    static constexpr float kGrownSpeedCap = 5.0f;

    explicit BoardLevel6(BoardHost* host);

    void Load() override;
    void Update() override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    bool launching = false;
    int launchTimer = kFirstLaunchWait;
    int launchedCount = 0;
    int lastLauncher = -1;
    Vector launchPoints[kLaunchPoints];
    Vector shadowPoint;          // the launched balls draw their shadow at its height
    DropLifter* dropLifter = nullptr;   // owned through the attached objects

private:
    // The pipe, size and lifter reactions, each tested on its own.
    void PipeAndSizeReactions(Ball& ball, const std::string& name);
    // A limit of the ball's gravity or pipe primes it to break; limits of others do nothing.
    // False when the name is no limit.
    bool Limit(Ball& ball, const std::string& name);
    void Launch();
    Vector MarkerAt(const char* name) const;
};
