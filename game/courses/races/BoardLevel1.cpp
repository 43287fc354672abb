/*
 * Sets up race 1 entirely through the shared race board's constructor.
 */
#include "game/courses/races/BoardLevel1.h"

BoardLevel1::BoardLevel1(BoardHost* host) : RaceBoard(host, 1) {}
