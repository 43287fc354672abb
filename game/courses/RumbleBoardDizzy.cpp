/*
 * Passes arena number 4 to ArenaBoard and adds nothing else.
 */
#include "game/courses/RumbleBoardDizzy.h"

RumbleBoardDizzy::RumbleBoardDizzy(BoardHost* host) : ArenaBoard(host, 4) {}
