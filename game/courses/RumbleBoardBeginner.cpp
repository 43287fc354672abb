/*
 * Passes arena number 2 to ArenaBoard and adds nothing else.
 */
#include "game/courses/RumbleBoardBeginner.h"

RumbleBoardBeginner::RumbleBoardBeginner(BoardHost* host) : ArenaBoard(host, 2) {}
