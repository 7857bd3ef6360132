#pragma once
// White noise from a 32-bit xorshift generator: the same seed gives the same samples everywhere,
// which the standard library's distributions do not promise.
#include <cstdint>

namespace ew::soundgen {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    // A sample in [-1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
    }

private:
    std::uint32_t state_;
};

// Mixes a name into a seed (FNV-1a), so every note of every sound has its own noise.
inline std::uint32_t SeedFrom(const char* text, std::uint32_t seed = 2166136261u) {
    for (; *text; ++text) seed = (seed ^ static_cast<unsigned char>(*text)) * 16777619u;
    return seed;
}
inline std::uint32_t SeedFrom(std::uint32_t value, std::uint32_t seed) {
    for (int i = 0; i < 4; ++i) seed = (seed ^ ((value >> (8 * i)) & 0xFFu)) * 16777619u;
    return seed;
}

}  // namespace ew::soundgen
