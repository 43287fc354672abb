/*
 * Passes arena number 9 to ArenaBoard and adds nothing else.
 */
#include "game/courses/RumbleBoardToob.h"

RumbleBoardToob::RumbleBoardToob(BoardHost* host) : ArenaBoard(host, 9) {}
