#pragma once

#include "engine/core/Color.h"

// What a race board is: its names, the race-data key, song, colour and level, and the unlock
// flag that reaching it sets. Races are numbered 1-12 in tournament order.
struct RaceIdentity {
    static constexpr int kRaceCount = 12;
    // Reaching these races in a game that is not on PIPSQUEAK nor a practice race unlocks them.
    static constexpr int kFirstUnlockableRace = 4;

    int race;
    const char* gadgetName;
    const char* title;
    const char* raceKey;
    const char* songName;
    float colour[4];
    const char* levelName;
    const char* unlockName;   // the registry value of the unlock flag; null for none

    // The row of a race, or null outside 1-12.
    static const RaceIdentity* Of(int race);
};
