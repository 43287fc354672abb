#pragma once

#include "game/courses/arenas/BumperArena.h"

// The Toob arena: five bumpers that kick the balls apart and light up.
class RumbleBoardToob : public BumperArena {
public:
    explicit RumbleBoardToob(BoardHost* host);
};
