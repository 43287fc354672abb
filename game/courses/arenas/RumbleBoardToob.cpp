/*
 * Sets up BumperArena with number 9, five bumpers, a kick factor of 3 and speed bounds of 3 and
 * 10.
 */
#include "game/courses/arenas/RumbleBoardToob.h"

namespace {

constexpr int kBumperCount = 5;
constexpr float kKick = 3.0f;
constexpr float kSlowestKick = 3.0f;
constexpr float kFastestKick = 10.0f;

} // namespace

RumbleBoardToob::RumbleBoardToob(BoardHost* host)
    : BumperArena(host, 9, kBumperCount, kKick, kSlowestKick, kFastestKick)
{
}
