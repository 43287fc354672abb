/*
 * Fixes the behaviour of the seeded generator, down to exact numbers, so that equal seeds keep
 * giving equal sequences. A seed fills a table, and later draws advance the state held in the
 * object. Several tests compare two generators with the same seed to find out whether a call took
 * a step.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<int32_t> Draws(Random& random, int32_t n, bool maybeNegative, int count)
{
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.Get(n, maybeNegative));
    }
    return values;
}

} // namespace

TEST(Random, SeedingFillsFibonacciTable)
{
    Random random;
    random.Seed(0);
    const int32_t expected[] = {0, 1, 1, 2, 3, 5, 8, 13};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(random.TableValue(i), expected[i]) << i;
    }
    // Fibonacci(54) overflows 30 bits: the table keeps only the low bits.
    for (int i = 2; i < Random::kTableSize; ++i) {
        // Masking each sum keeps the entries non-negative and the recurrence true for the whole
        // table.
        EXPECT_EQ(random.TableValue(i), (random.TableValue(i - 2) + random.TableValue(i - 1)) & Random::kMask);
        EXPECT_GE(random.TableValue(i), 0);
    }
}

TEST(Random, PinnedSequences)
{
    Random random;
    random.Seed(0);
    // These values depend on the table, the step and the reduction to the bound together, so
    // changing any of them changes every sequence that follows from a seed.
    EXPECT_EQ(Draws(random, 1000, false, 8), (std::vector<int32_t>{555, 244, 799, 19, 819, 838, 634, 448}));

    random.Seed(123456789);
    EXPECT_EQ(Draws(random, 100, false, 8), (std::vector<int32_t>{16, 4, 93, 70, 35, 5, 13, 19}));

    // Only the low 30 bits of the seed count; the sign draws take their own steps.
    random.Seed(0xFFFFFFFFu);
    EXPECT_EQ(random.TableValue(0), Random::kMask);
    EXPECT_EQ(Draws(random, 10, true, 8), (std::vector<int32_t>{2, 1, -5, 3, 0, 0, 6, -8}));
}

TEST(Random, ReseedingRestartsTheSequence)
{
    Random first;
    Random second;
    first.Seed(42);
    second.Seed(42);
    // Moves the second generator 100 draws ahead, so state left over after reseeding would show up
    // in the comparison.
    Draws(second, 7, false, 100);
    second.Seed(42);
    EXPECT_EQ(Draws(first, 1 << 20, false, 200), Draws(second, 1 << 20, false, 200));
}

TEST(Random, BoundOfZeroTakesNoStepBoundOfOneDoes)
{
    Random plain;
    Random withZero;
    Random withOne;
    plain.Seed(7);
    withZero.Seed(7);
    withOne.Seed(7);

    // Asking for a sign as well makes no difference: a zero bound returns before anything is
    // drawn.
    EXPECT_EQ(withZero.Get(0, true), 0);
    EXPECT_EQ(withOne.Get(1, false), 0);
    // One draw puts plain exactly one step ahead, to match the step expected of the bound of 1.
    plain.Get(5, false);

    std::vector<int32_t> afterStep = Draws(plain, 1000, false, 10);
    EXPECT_EQ(Draws(withOne, 1000, false, 10), afterStep);
    EXPECT_NE(Draws(withZero, 1000, false, 10), afterStep);
}

TEST(Random, NegativeBoundCountsAsItsMagnitude)
{
    Random negative;
    Random positive;
    negative.Seed(99);
    positive.Seed(99);
    std::vector<int32_t> values = Draws(negative, -10, false, 500);
    EXPECT_EQ(values, Draws(positive, 10, false, 500));
    for (int32_t v : values) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 9);
    }
}

TEST(Random, SignedDrawsCoverBothSignsWithinBound)
{
    Random random;
    random.Seed(2024);
    bool sawNegative = false;
    bool sawPositive = false;
    bool sawZero = false;
    for (int32_t v : Draws(random, 5, true, 2000)) {
        // The bound is exclusive on both sides, so 5 allows -4 to 4. The flags are needed because
        // a generator stuck at 0 would pass the range checks.
        EXPECT_GE(v, -4);
        EXPECT_LE(v, 4);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
        sawZero |= v == 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
    EXPECT_TRUE(sawZero);
}

TEST(Random, ExtremeBoundsStayInRange)
{
    Random random;
    random.Seed(5);
    // INT_MIN has no positive counterpart in 32 bits, so taking its magnitude is the edge case
    // here; results must still not be negative.
    for (int32_t v : Draws(random, INT_MIN, false, 100)) {
        EXPECT_GE(v, 0);
    }
    // Each draw has 24 random bits, whatever the bound.
    for (int32_t v : Draws(random, INT_MAX, true, 100)) {
        EXPECT_LT(v < 0 ? -v : v, 1 << 24);
    }
}
