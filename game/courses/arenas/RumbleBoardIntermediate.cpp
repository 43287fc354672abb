/*
 * Passes the number 3 to ArenaBoard and adds no behaviour.
 */
#include "game/courses/arenas/RumbleBoardIntermediate.h"

RumbleBoardIntermediate::RumbleBoardIntermediate(BoardHost* host) : ArenaBoard(host, 3) {}
