/*
 * A PCG32 generator: NextBits advances one 64-bit state, and the other draws are derived from its
 * output. Equal seeds and equal calls therefore repeat the same sequence.
 */
#include "platform/device/RandomSource.h"

#include <algorithm>

namespace ew {

namespace {

constexpr std::uint64_t kMultiplier = 6'364'136'223'846'793'005ULL;
constexpr std::uint64_t kStream = 54;
// The low bit keeps the increment odd, which the full period requires.
constexpr std::uint64_t kIncrement = (kStream << 1) | 1;

}  // namespace

void RandomSource::Seed(std::uint32_t seed) {
    state_ = 0;
    NextBits();
    state_ += seed;
    NextBits();
}

std::uint32_t RandomSource::NextBits() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    // The mask avoids an undefined shift by 32 when the rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Values below 2^32 mod span would make the low results more likely; they are drawn again.
    const std::uint32_t threshold = (0U - span) % span;
    std::uint32_t bits = NextBits();
    while (bits < threshold) bits = NextBits();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + bits % span);
}

float RandomSource::Range(float min, float max) {
    // The top 24 bits fit a float exactly; their maximum makes t equal 1, so max can be returned.
    const float t = static_cast<float>(NextBits() >> 8) / 16'777'215.0f;
    // Separate statements: a fused multiply-add on some compilers would change the last bit.
    const float offset = (max - min) * t;
    const float value = min + offset;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

float RandomSource::Value() {
    // Scaling by 2^-24 keeps the result below 1.
    return static_cast<float>(NextBits() >> 8) * 0x1p-24f;
}

}  // namespace ew
