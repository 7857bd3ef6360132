/*
 * Holds the random source to the published PCG32 sequence and to the exact way raw values become
 * floats and integers in a range. Reference values come first, because later tests reuse them to
 * work out expected results by hand. The remaining tests draw many values from fixed seeds, so
 * their checks of bounds and spread give the same result on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/RandomSource.h"

namespace ew {
namespace {

// pcg32-demo (O'Neill's reference C code), seed 42 on stream 54: the six raw values, then 65 coin
// flips (boundedrand(2), 1 is heads), then dice rolls (boundedrand(6) + 1).
constexpr std::uint32_t kReferenceBits[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                            0x83d2f293, 0xbfa4784b, 0xcbed606e};
constexpr std::string_view kReferenceCoins =
    "HHTTTHTHHHTHTTTHHHHHTTTHHHTHTHTHTTHTTTHHHHHHTTTTHHTTTTTHTTTTTTTHT";
constexpr int kReferenceRolls[] = {3, 4, 1, 1, 2, 2, 3, 2, 4, 3, 2, 4, 3, 3, 5, 2, 3,
                                   1, 3, 1, 5, 1, 4, 1, 5, 6, 4, 6, 6, 2, 6, 3, 3};

TEST(RandomSource, ReproducesThePcg32ReferenceOutput) {
    RandomSource random;
    random.Seed(42);
    for (std::uint32_t expected : kReferenceBits) EXPECT_EQ(random.NextBits(), expected);
    std::string coins;
    // Flips and rolls continue the sequence after the six raw values, so drawing one value too
    // many or too few anywhere shifts all that follow.
    for (std::size_t i = 0; i < kReferenceCoins.size(); ++i) coins += random.Range(0, 2) == 1 ? 'H' : 'T';
    EXPECT_EQ(coins, kReferenceCoins);
    for (int expected : kReferenceRolls) EXPECT_EQ(random.Range(1, 7), expected);
}

TEST(RandomSource, SameSeedSameSequence) {
    RandomSource a(7);
    RandomSource b(99);
    // Seeding must wipe out the earlier state: here that of seed 99, and below that of a source
    // which has already drawn 100 values.
    b.Seed(7);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextBits());
        ASSERT_EQ(first.back(), b.NextBits());
    }
    a.Seed(7);
    for (std::uint32_t expected : first) ASSERT_EQ(a.NextBits(), expected);
    RandomSource other(8);
    EXPECT_NE(other.NextBits(), first[0]);
}

TEST(RandomSource, MapsRawBitsAsDocumented) {
    RandomSource random(42);
    // The top 24 bits fit a float exactly. 0xa15c02 is 10,574,850, and divided by 2^24 that gives
    // about 0.6303; the largest result stays just below 1.
    EXPECT_EQ(random.Value(), static_cast<float>(kReferenceBits[0] >> 8) / 16'777'216.0f);
    // Here the divisor is 2^24 - 1, so the upper bound itself can be reached. 0x7b47f4 is
    // 8,079,348, which gives about -0.0369.
    EXPECT_FLOAT_EQ(random.Range(-1.0f, 1.0f),
                    -1.0f + 2.0f * static_cast<float>(kReferenceBits[1] >> 8) / 16'777'215.0f);
}

TEST(RandomSource, RangeDrawsAgainInsteadOfFavouringLowValues) {
    // A span of 2^31 + 1: raw values below 2^32 mod span = 2^31 - 1 are drawn again.
    constexpr std::uint64_t kSpan = (1ULL << 31) + 1;
    // Works out as 2^31 - 1, or 0x7fffffff. Of the six reference values only the second,
    // 0x7b47f409, lies below it, so five results are expected.
    constexpr std::uint64_t kThreshold = ((1ULL << 32) - kSpan) % kSpan;
    std::vector<int> expected;
    for (std::uint32_t bits : kReferenceBits)
        if (bits >= kThreshold)
            expected.push_back(static_cast<int>(INT_MIN + static_cast<std::int64_t>(bits % kSpan)));
    ASSERT_LT(expected.size(), std::size(kReferenceBits));  // the reference holds a rejected value

    RandomSource random(42);
    for (int value : expected) EXPECT_EQ(random.Range(INT_MIN, 1), value);
}

TEST(RandomSource, IntRangeStaysInBoundsAndCoversThem) {
    struct Bounds {
        int min, maxExclusive;
    };
    for (const Bounds b : {Bounds{0, 1}, Bounds{0, 3}, Bounds{-3, 2}, Bounds{10, 17}}) {
        SCOPED_TRACE(testing::Message() << b.min << ".." << b.maxExclusive);
        RandomSource random(3);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(b.min, b.maxExclusive);
            ASSERT_GE(v, b.min);
            ASSERT_LT(v, b.maxExclusive);
            seen.insert(v);
        }
        // With the bounds already checked, the number of distinct values proves that each one in
        // the range turned up.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(b.maxExclusive - b.min));
    }
    RandomSource wide(5);
    // This span is 2^32 - 1, which does not fit an int.
    for (int i = 0; i < 2000; ++i) ASSERT_LT(wide.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomSource, EmptyIntRangeGivesTheMinimum) {
    RandomSource random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 4), 5);
    // Reversed bounds at the extremes: the order has to be checked before a difference is trusted,
    // as this one overflows an int.
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomSource, FloatsStayInBounds) {
    RandomSource random(11);
    // Each starts at the opposite end, so the first draws replace them.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        // The bounds are given in reverse on purpose, and both ends are allowed as results.
        const float r = random.Range(2.5f, -1.5f);
        ASSERT_GE(r, -1.5f);
        ASSERT_LE(r, 2.5f);
    }
    // Spread over the whole interval, not a corner of it.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace ew
