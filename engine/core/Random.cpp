/*
 * Produces repeatable pseudo-random numbers by adding two entries of a ring and storing the sum
 * back over one of them.
 */
#include "engine/core/Random.h"

Random::Random()
{
    Seed(0);
}

void Random::Seed(uint32_t seed)
{
    table[0] = static_cast<int32_t>(seed & static_cast<uint32_t>(kMask));
    table[1] = 1;
    for (int i = 2; i < kTableSize; ++i) {
        table[i] = (table[i - 2] + table[i - 1]) & kMask;
    }
    // Both indices advance together, so k stays 31 places ahead of j around the ring.
    j = 0;
    k = 31;
}

int32_t Random::Get(int32_t n, bool maybeNegative)
{
    if (n == 0) {
        return 0;
    }
    // Unsigned so that the most negative bound has a magnitude too.
    uint32_t bound = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    // Smallest power of two, at least 2, that covers the bound: n = 6 gives 8, and masked bits of
    // 7 become 7 % 6 = 1.
    uint32_t span = 2;
    while (span < bound) {
        span <<= 1;
    }

    int32_t value = (table[k] + table[j]) & kMask;
    table[j] = value;
    j = j == kTableSize - 1 ? 0 : j + 1;
    k = k == kTableSize - 1 ? 0 : k + 1;

    int32_t result = static_cast<int32_t>(((static_cast<uint32_t>(value) >> 6) & (span - 1)) % bound);
    if (maybeNegative && Get(2, false) == 1) {
        result = -result;
    }
    return result;
}
