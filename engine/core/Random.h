#pragma once

#include <cstdint>

// Additive lagged-Fibonacci generator of 55 words of 30 bits; the game keeps one global instance.
class Random {
public:
    static constexpr int kTableSize = 55;
    static constexpr int32_t kMask = (1 << 30) - 1;

    // Seeded with 0 until the owner calls Seed.
    Random();
    virtual ~Random() = default;

    // Fills the table from the seed's low 30 bits; the same seed gives the same sequence.
    void Seed(uint32_t seed);

    // A whole number from 0 to |n| - 1 (0 for n = 0 without a step); with maybeNegative a second
    // draw decides the sign.
    int32_t Get(int32_t n, bool maybeNegative = false);

    int32_t TableValue(int index) const { return table[index]; }

private:
    int32_t j = 0;
    int32_t k = 31;
    int32_t table[kTableSize];
};
