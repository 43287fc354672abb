#pragma once

#include "game/courses/ArenaBoard.h"

// The Beginner arena: four bumpers that kick the balls apart and light up.
class RumbleBoardBeginner : public ArenaBoard {
public:
    explicit RumbleBoardBeginner(BoardHost* host);
};
