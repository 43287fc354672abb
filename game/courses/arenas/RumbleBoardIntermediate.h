#pragma once

#include "game/courses/arenas/ArenaBoard.h"

// The Intermediate arena: nothing beyond its identity and level.
class RumbleBoardIntermediate : public ArenaBoard {
public:
    explicit RumbleBoardIntermediate(BoardHost* host);
};
