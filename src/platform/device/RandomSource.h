#pragma once
// Seedable uniform random numbers with the same sequence on every platform and compiler: PCG32
// (XSH-RR) on stream 54, so Seed(42) reproduces O'Neill's published pcg32 reference output, with
// every mapping from raw bits to numbers done here rather than by the standard distributions.
#include <cstdint>

namespace ew {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 0) { Seed(seed); }

    void Seed(std::uint32_t seed);
    // The next 32 raw bits.
    std::uint32_t NextBits();
    // Uniform in [minInclusive, maxExclusive), without modulo bias; minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included (24 bits of resolution); either order of the ends.
    float Range(float min, float max);
    // Uniform in [0, 1): a multiple of 2^-24.
    float Value();

private:
    std::uint64_t state_ = 0;
};

}  // namespace ew
