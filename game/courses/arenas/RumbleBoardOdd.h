#pragma once

#include "game/courses/arenas/ArenaBoard.h"

// The Odd arena: gravity switches turn a ball's gravity toward a wall or back down, and the
// computer players chase in the plane of their ball's gravity.
class RumbleBoardOdd : public ArenaBoard {
public:
    explicit RumbleBoardOdd(BoardHost* host);

    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;
    Vector GetPlayerInput(int playerNumber) override;
};
