#pragma once

// What an arena board is: its names, song, colour and level. Arenas are numbered 1-12 in the
// tournament order of their races.
struct ArenaIdentity {
    static constexpr int kArenaCount = 12;

    int arena;
    const char* gadgetName;
    const char* title;
    const char* songName;
    float colour[4];
    const char* levelName;

    // The row of an arena, or null outside 1-12.
    static const ArenaIdentity* Of(int arena);
};
