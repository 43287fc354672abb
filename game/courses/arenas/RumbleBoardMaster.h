#pragma once

#include "game/courses/arenas/ArenaBoard.h"

// The Master arena: a launch pad throws a ball high into the air.
class RumbleBoardMaster : public ArenaBoard {
public:
    explicit RumbleBoardMaster(BoardHost* host);

    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;
};
