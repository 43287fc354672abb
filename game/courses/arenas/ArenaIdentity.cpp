/*
 * Holds the fixed table of arena names, songs, colours and levels, and finds a row by arena
 * number.
 */
#include "game/courses/arenas/ArenaIdentity.h"

namespace {

// Rows must stay in arena order, because Of uses the position and does not check the arena field.
// An extra row needs a larger kArenaCount to compile, while a missing one would leave a zeroed row
// with null names.
const ArenaIdentity kArenas[ArenaIdentity::kArenaCount] = {
    {1, "RumbleBoard (Warmup Arena)", "WARM-UP ARENA", "Whiskit Nation", {1, 0, 1, 1}, "levels\\arena-WarmUp"},
    {2, "RumbleBoard (Beginner Arena)", "BEGINNER ARENA", "Cascade Race", {1, 0.75f, 0.25f, 1},
     "levels\\arena-beginner"},
    {3, "RumbleBoard (Intermediate Arena)", "INTERMEDIATE ARENA", "Gerbil Groove", {0, 0, 1, 1},
     "levels\\arena-intermediate"},
    {4, "RumbleBoard (Dizzy Arena)", "DIZZY ARENA", "Dizzy!", {0, 1, 0, 1}, "levels\\arena-dizzy"},
    {5, "RumbleBoard (Tower Arena)", "TOWER ARENA", "Happy Rush", {1, 0.75f, 0, 1}, "levels\\arena-tower"},
    {6, "RumbleBoard (Up Arena)", "UP ARENA", "Up Race", {1, 0, 1, 1}, "levels\\arena-up"},
    {7, "RumbleBoard (Expert Arena)", "EXPERT ARENA", "Fight!", {1, 0, 0, 1}, "levels\\arena-expert"},
    {8, "RumbleBoard (Odd Arena)", "ODD ARENA", "Ninja Whiskit", {1, 0.5f, 0, 1}, "levels\\arena-Odd"},
    {9, "RumbleBoard (Toob Arena)", "TOOB ARENA", "Rodenthood", {0.5f, 0.5f, 1, 1}, "levels\\arena-Toob"},
    {10, "RumbleBoard (Wobbly Arena)", "WOBBLY ARENA", "Whiskit Chase", {0.62f, 0.84f, 0.3f, 1},
     "levels\\arena-Wobbly"},
    {11, "RumbleBoard (Sky Arena)", "SKY ARENA", "Bucky Break", {0, 0.5f, 1, 1}, "levels\\arena-Sky"},
    // The Master arena goes by the Warm-up arena's gadget name.
    {12, "RumbleBoard (Warmup Arena)", "MASTER ARENA", "Master Theme", {0.5f, 0.5f, 0.5f, 1},
     "levels\\arena-Master"},
};

} // namespace

// Arena 5 gives kArenas[4], while 0 and 13 give null. The row is static, so callers may keep the
// pointer and must not delete it.
const ArenaIdentity* ArenaIdentity::Of(int arena)
{
    return arena >= 1 && arena <= kArenaCount ? &kArenas[arena - 1] : nullptr;
}
