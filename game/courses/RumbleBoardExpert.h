#pragma once

#include "game/courses/ArenaBoard.h"

// The Expert arena: fans that take turns to blow.
class RumbleBoardExpert : public ArenaBoard {
public:
    explicit RumbleBoardExpert(BoardHost* host);
};
