/*
 * Passes arena number 3 to ArenaBoard and adds nothing else.
 */
#include "game/courses/RumbleBoardIntermediate.h"

RumbleBoardIntermediate::RumbleBoardIntermediate(BoardHost* host) : ArenaBoard(host, 3) {}
