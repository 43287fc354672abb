/*
 * Passes the number 1 to ArenaBoard and adds no behaviour.
 */
#include "game/courses/arenas/RumbleBoardWarmUp.h"

RumbleBoardWarmUp::RumbleBoardWarmUp(BoardHost* host) : ArenaBoard(host, 1) {}
