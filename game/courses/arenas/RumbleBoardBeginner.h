#pragma once

#include "game/courses/arenas/BumperArena.h"

// The Beginner arena: four bumpers that kick the balls apart and light up.
class RumbleBoardBeginner : public BumperArena {
public:
    explicit RumbleBoardBeginner(BoardHost* host);
};
