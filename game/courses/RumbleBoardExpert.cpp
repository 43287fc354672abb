/*
 * Passes arena number 7 to ArenaBoard and adds nothing else.
 */
#include "game/courses/RumbleBoardExpert.h"

RumbleBoardExpert::RumbleBoardExpert(BoardHost* host) : ArenaBoard(host, 7) {}
