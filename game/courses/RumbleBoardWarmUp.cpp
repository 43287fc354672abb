/*
 * Passes arena number 1 to ArenaBoard and adds nothing else.
 */
#include "game/courses/RumbleBoardWarmUp.h"

RumbleBoardWarmUp::RumbleBoardWarmUp(BoardHost* host) : ArenaBoard(host, 1) {}
