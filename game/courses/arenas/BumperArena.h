#pragma once

#include "game/courses/arenas/ArenaBoard.h"
#include "game/courses/parts/BumperSet.h"

// An arena whose bumpers kick the balls apart and light up: the Beginner and Toob arenas.
class BumperArena : public ArenaBoard {
public:
    // The race bumper with this arena's numbers: count bumpers "N:BUMPER1" to "N:BUMPERcount".
    BumperArena(BoardHost* host, int arena, int count, float kick, float slowest, float fastest);

    void UpdateLevel() override;
    void DrawProps(Graphics* graphics) override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    BumperSet bumpers;

protected:
    void LoadOwnStep() override;
};
