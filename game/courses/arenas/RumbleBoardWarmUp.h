#pragma once

#include "game/courses/arenas/ArenaBoard.h"

// The Warm-Up arena: nothing beyond its identity and level.
class RumbleBoardWarmUp : public ArenaBoard {
public:
    explicit RumbleBoardWarmUp(BoardHost* host);
};
