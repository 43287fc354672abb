#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/arena/ArenaFight.h"

class ArenaGame;

// Arena fights played back to back on one game, the twelve arenas in turn, each on a new board
// and each checked by its rules, in whole rounds of the twelve until the game time played reaches
// a length and at least two rounds are played; the process's resident memory is read after every
// fight, and the later rounds are compared with the first.
struct ArenaSoak {
    // Kilobytes of resident memory by which a later round of twelve fights may exceed the first
    // round's highest before memory counts as growing.
    static constexpr long kGrowthSlackKb = 8 * 1024;
    static constexpr double kTicksPerMinute = 88.0 * 60.0;   // game time at 88 ticks a second

    struct Fight {
        int arena;
        uint32_t seed;
        int ticks;
        long residentKb;
        long heapInUseKb;   // what the program's allocations hold of it
        bool endedByRules;
        int64_t soakTicks;   // game time played so far, this fight included
    };

    // Kilobytes gained per minute of game time from the end of the first round to the end of
    // the last: the figure a player meets over a long session, once every arena has been seen.
    struct Growth {
        double residentKbPerMinute = 0;
        double heapInUseKbPerMinute = 0;
        double minutes = 0;   // the game time it is measured over (0: no later round)
    };

    struct Plan {
        double minutes = 0;  // game time at 88 ticks a second, at the least
        int rounds = 0;      // whole rounds of the twelve arenas, at the least
        // Fight n of the soak is seeded with seed + n, so each arena gets a seed of its own in
        // every round.
        uint32_t seed = 1;
        int drawEvery = ArenaFight::Options().drawEvery;
    };

    static ArenaSoak Play(ArenaGame& game, const Plan& plan, bool (*progress)(const Fight&) = nullptr);

    // Highest resident memory of the first round of twelve fights and of all later fights.
    long FirstRoundPeakKb() const;
    long LaterPeakKb() const;
    // Later fights stayed within the slack of the first round's peak (false with no later fights).
    bool MemoryFlat() const;
    Growth GrowthAfterFirstRound() const;
    bool AllEndedByRules() const;
    std::string Report() const;

    std::vector<Fight> fights;
    int64_t ticks = 0;
    std::vector<std::string> failures;   // the reports of fights that broke a rule
};

// The process's resident memory in kilobytes (0 where it cannot be read).
long ResidentKb();
// Kilobytes the allocator has handed out and not been given back (0 where it cannot tell): when
// the resident memory grows and this does not, the growth is the allocator's keeping, not a leak.
long HeapInUseKb();
