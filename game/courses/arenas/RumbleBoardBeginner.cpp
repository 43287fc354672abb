/*
 * Sets up arena 2 with four bumpers, whose kick of 5 has limits of 5 and 10.
 */
#include "game/courses/arenas/RumbleBoardBeginner.h"

namespace {

constexpr int kBumperCount = 4;
constexpr float kKick = 5.0f;
constexpr float kSlowestKick = 5.0f;
constexpr float kFastestKick = 10.0f;

} // namespace

RumbleBoardBeginner::RumbleBoardBeginner(BoardHost* host)
    : BumperArena(host, 2, kBumperCount, kKick, kSlowestKick, kFastestKick)
{
}
