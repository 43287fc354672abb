#pragma once

#include "game/courses/ArenaBoard.h"

// The Toob arena: five bumpers that kick the balls apart and light up.
class RumbleBoardToob : public ArenaBoard {
public:
    explicit RumbleBoardToob(BoardHost* host);
};
