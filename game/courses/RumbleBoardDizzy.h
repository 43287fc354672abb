#pragma once

#include "game/courses/ArenaBoard.h"

// The Dizzy arena: a turntable that swings the balls one way and the other.
class RumbleBoardDizzy : public ArenaBoard {
public:
    explicit RumbleBoardDizzy(BoardHost* host);
};
