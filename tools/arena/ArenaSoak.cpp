/*
 * Plays fights one after another on a single game and records the process's memory after each, to
 * show whether it keeps growing. Play builds the list of fights, and the remaining methods only
 * read that list. The first round serves as the baseline, because each arena is loaded for the
 * first time in it. Peaks are compared for a yes or no, while the growth rate compares two fights
 * in the same arena a whole number of rounds apart.
 */
#include "tools/arena/ArenaSoak.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "game/courses/arenas/ArenaIdentity.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"

namespace {

// One round to set the baseline and one to compare with it, even when the plan asks for fewer.
constexpr int kLeastRounds = 2;

} // namespace

long ResidentKb()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    // The second field counts pages, so with 4096-byte pages 2500 of them make 2500 * 4 = 10000
    // kB.
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long HeapInUseKb()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps separately are not part of uordblks, so hblkhd is added.
    return long((info.uordblks + info.hblkhd) / 1024);
#else
    return 0;
#endif
}

ArenaSoak ArenaSoak::Play(ArenaGame& game, const Plan& plan, bool (*progress)(const Fight&))
{
    ArenaSoak soak;
    const auto wanted = int64_t(plan.minutes * kTicksPerMinute);
    // A plan of 0 rounds still gives 24 fights. If the time runs out during fight 26, the loop
    // goes on to 36 to finish the round.
    const int leastFights = std::max(plan.rounds, kLeastRounds) * ArenaIdentity::kArenaCount;
    // Whole rounds of the twelve arenas: the first sets the memory to compare with, and at least
    // one more is compared with it.
    for (int n = 0; soak.ticks < wanted || n < leastFights || n % ArenaIdentity::kArenaCount != 0;
         ++n) {
        ArenaFight::Options options;
        // Fights 0 to 11 take arenas 1 to 12, and fight 12 starts again at 1.
        options.arena = n % ArenaIdentity::kArenaCount + 1;
        options.seed = plan.seed + uint32_t(n);
        options.drawEvery = plan.drawEvery;
        {
            ArenaFight fight(game, options);
            fight.Play();
            soak.ticks += fight.ticks;
            // Judged while the board is there: the game lets it go as a new game starts.
            const bool endedByRules = fight.EndedByRules();
            if (!endedByRules)
                soak.failures.push_back(fight.Report());
            // Leave comes after the report, which needs the board, and before the memory readings,
            // so that they are taken with the fight's board dismissed.
            fight.Leave();
            soak.fights.push_back(
                {options.arena, options.seed, fight.ticks, ResidentKb(), HeapInUseKb(), endedByRules, soak.ticks});
        }
        // Stopping here can cut a round short, so the methods below can't count on whole rounds.
        if (progress && !progress(soak.fights.back()))
            break;
    }
    return soak;
}

long ArenaSoak::FirstRoundPeakKb() const
{
    long peak = 0;
    for (size_t i = 0; i < fights.size() && i < size_t(ArenaIdentity::kArenaCount); ++i)
        peak = std::max(peak, fights[i].residentKb);
    return peak;
}

// Returns 0 when there are no later fights, which would pass as flat; MemoryFlat therefore checks
// the number of fights first.
long ArenaSoak::LaterPeakKb() const
{
    long peak = 0;
    for (size_t i = ArenaIdentity::kArenaCount; i < fights.size(); ++i)
        peak = std::max(peak, fights[i].residentKb);
    return peak;
}

bool ArenaSoak::MemoryFlat() const
{
    // Nothing compared is nothing shown flat.
    return fights.size() > size_t(ArenaIdentity::kArenaCount) && LaterPeakKb() <= FirstRoundPeakKb() + kGrowthSlackKb;
}

ArenaSoak::Growth ArenaSoak::GrowthAfterFirstRound() const
{
    Growth growth;
    const size_t roundEnd = ArenaIdentity::kArenaCount - 1;
    // Needs two full rounds: 23 fights return an empty growth, 24 are measured.
    if (fights.size() <= roundEnd + ArenaIdentity::kArenaCount)
        return growth;
    // Whole rounds only, so that both ends have just left the same arena.
    const size_t last = fights.size() - 1 - (fights.size() - 1 - roundEnd) % ArenaIdentity::kArenaCount;
    // With 30 fights last is 29 - 18 % 12 = 23, so fight 11 is compared with fight 23, both in
    // arena 12.
    const Fight& from = fights[roundEnd];
    const Fight& to = fights[last];
    growth.minutes = double(to.soakTicks - from.soakTicks) / kTicksPerMinute;
    // Fights that took no ticks would otherwise lead to a division by zero.
    if (growth.minutes <= 0)
        return growth;
    growth.residentKbPerMinute = double(to.residentKb - from.residentKb) / growth.minutes;
    growth.heapInUseKbPerMinute = double(to.heapInUseKb - from.heapInUseKb) / growth.minutes;
    return growth;
}

// Also true when no fight was played.
bool ArenaSoak::AllEndedByRules() const { return failures.empty(); }

std::string ArenaSoak::Report() const
{
    std::ostringstream out;
    out << fights.size() << " fights (" << fights.size() / ArenaIdentity::kArenaCount << " rounds of the "
        << ArenaIdentity::kArenaCount << " arenas), " << ticks << " ticks (" << double(ticks) / kTicksPerMinute
        << " minutes of game time); resident memory: first round peak " << FirstRoundPeakKb() << " kB, later peak "
        << LaterPeakKb() << " kB";
    if (!fights.empty())
        out << ", after the last fight " << fights.back().residentKb << " kB";
    out << "\n";
    const Growth growth = GrowthAfterFirstRound();
    if (growth.minutes > 0)
        out << "growth after the first round, over " << growth.minutes << " minutes of game time: resident "
            << growth.residentKbPerMinute << " kB a minute, allocations " << growth.heapInUseKbPerMinute
            << " kB a minute\n";
    for (const std::string& failure : failures)
        out << failure;
    return out.str();
}
