#pragma once
// RIFF WAVE files: writing our clips (16-bit mono PCM) and reading what the speech synthesiser
// streams out.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace ew::soundgen {

// Samples in [-1, 1] (clamped), rounded to 16 bits.
std::vector<std::uint8_t> EncodeWav16(const std::vector<float>& samples, int sampleRate);

struct MonoSound {
    int sampleRate = 0;
    std::vector<float> samples;
};
// A 16-bit PCM mono file. A writer that streams to a pipe cannot go back to fill in the sizes and
// leaves them huge; chunks are therefore bounded by the bytes given. Throws std::runtime_error
// naming `name` for anything else.
MonoSound ReadStreamedWav(std::span<const std::uint8_t> bytes, const std::string& name);

// Writes the bytes to a temporary file beside `path` and renames it over `path`.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace ew::soundgen
