#pragma once

#include "game/courses/races/RaceBoard.h"

// The Warm-Up race: nothing beyond its identity and level.
class BoardLevel1 : public RaceBoard {
public:
    explicit BoardLevel1(BoardHost* host);
};
