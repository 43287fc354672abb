#include <gtest/gtest.h>

#include "tools/arena/ArenaSoak.h"

namespace {

// Fights of one game minute each, the resident and allocated memory after fight n given by the
// two functions of n.
ArenaSoak SoakOf(int fights, long (*resident)(int), long (*inUse)(int))
{
    ArenaSoak soak;
    const int ticks = int(ArenaSoak::kTicksPerMinute);
    for (int n = 0; n < fights; ++n) {
        soak.ticks += ticks;
        soak.fights.push_back({n % 12 + 1, uint32_t(n), ticks, resident(n), inUse(n), true, soak.ticks});
    }
    return soak;
}

TEST(ArenaSoakTest, GrowthRunsFromTheEndOfTheFirstRoundToTheEndOfTheLastWholeOne)
{
    struct Case {
        const char* name;
        int fights;
        double minutes, residentPerMinute, inUsePerMinute;
    };
    // Resident memory climbs through the first round, then by 3 kB a fight; the allocations by 1.
    auto resident = [](int n) { return n < 12 ? 1000L * n : 11000L + 3L * (n - 11); };
    auto inUse = [](int n) { return n < 12 ? 500L * n : 5500L + long(n - 11); };
    const Case cases[] = {
        {"one round: nothing to compare", 12, 0, 0, 0},
        {"two rounds", 24, 12, 3, 1},
        {"three rounds", 36, 24, 3, 1},
        {"a round cut short counts up to its start", 30, 12, 3, 1},
    };
    for (const Case& c : cases) {
        const ArenaSoak::Growth growth = SoakOf(c.fights, resident, inUse).GrowthAfterFirstRound();
        EXPECT_DOUBLE_EQ(growth.minutes, c.minutes) << c.name;
        EXPECT_DOUBLE_EQ(growth.residentKbPerMinute, c.residentPerMinute) << c.name;
        EXPECT_DOUBLE_EQ(growth.heapInUseKbPerMinute, c.inUsePerMinute) << c.name;
    }
}

} // namespace
