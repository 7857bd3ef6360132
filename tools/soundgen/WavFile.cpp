/*
 * Converts between float samples and 16-bit mono WAV bytes, and replaces files in one step.
 * Numbers are put together and taken apart byte by byte, so the result does not depend on the
 * machine's byte order. The small helpers do no bounds checks: the encoder sizes its buffer first,
 * and the reader tests the lengths before it uses them.
 */
#include "soundgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace ew::soundgen {

namespace {

// Little-endian writes into a buffer sized up front (GCC 12 misreports growing inserts here).
void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFFu);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
}
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    // Low half first: 0x12345678 is stored as 78 56 34 12.
    PutU16(b, at, v & 0xFFFFu);
    PutU16(b, at + 2, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    std::memcpy(b.data() + at, tag, 4);
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened before the shift; otherwise it would be promoted to int, and a top byte
    // of 0x80 or more would reach the sign bit.
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav16(const std::vector<float>& samples, int sampleRate) {
    // 12 bytes of RIFF header, 8 + 16 for the fmt chunk and 8 for the data chunk's header.
    constexpr std::size_t kHeader = 44;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> b(kHeader + dataBytes);
    PutTag(b, 0, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 + dataBytes - 8.
    PutU32(b, 4, 36 + dataBytes);
    PutTag(b, 8, "WAVE");
    PutTag(b, 12, "fmt ");
    PutU32(b, 16, 16);
    PutU16(b, 20, 1);  // PCM
    PutU16(b, 22, 1);  // mono
    PutU32(b, 24, rate);
    // Bytes per second, then below it bytes per sample frame and bits per sample; all three follow
    // from one 16-bit channel.
    PutU32(b, 28, rate * 2);
    PutU16(b, 32, 2);
    PutU16(b, 34, 16);
    PutTag(b, 36, "data");
    PutU32(b, 40, dataBytes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double clamped = std::clamp(static_cast<double>(samples[i]), -1.0, 1.0);
        // Scaling by 32767 keeps +1.0 within range: 1.0 gives 32767, -1.0 gives -32767 and 0.5
        // rounds to 16384.
        const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        PutU16(b, kHeader + 2 * i, static_cast<std::uint16_t>(v));
    }
    return b;
}

MonoSound ReadStreamedWav(std::span<const std::uint8_t> bytes, const std::string& name) {
    // Always throws; the return type only lets callers write `return fail(...)`.
    auto fail = [&name](const std::string& what) -> MonoSound {
        throw std::runtime_error(name + ": speech output: " + what);
    };
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) return fail("not a WAV file");
    MonoSound sound;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        // The loop condition guarantees 8 bytes from `at`, so the subtraction cannot wrap. A chunk
        // claiming 2000000000 bytes with 1000 left is read as 1000.
        const std::size_t size = std::min<std::size_t>(U32(bytes, at + 4), bytes.size() - (at + 8));
        const std::size_t body = at + 8;
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16) return fail("the fmt chunk is too short");
            // Offsets 0, 2 and 14 hold the format code, the channel count and the bits per sample;
            // the size test above keeps these reads in range.
            if (U16(bytes, body) != 1 || U16(bytes, body + 2) != 1 || U16(bytes, body + 14) != 16)
                return fail("not 16-bit mono PCM");
            sound.sampleRate = static_cast<int>(U32(bytes, body + 4));
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            if (!haveFormat) return fail("the data chunk comes before the fmt chunk");
            // An odd last byte, half a sample, is dropped.
            sound.samples.resize(size / 2);
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] =
                    static_cast<float>(static_cast<std::int16_t>(U16(bytes, body + 2 * i)) / 32768.0);
            return sound;
        }
        // Steps over other chunks; RIFF pads a chunk of odd size with one byte that its size does
        // not count.
        at = body + size + (size & 1u);
    }
    return fail(haveFormat ? "no data chunk" : "no fmt chunk");
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // In the same folder as the target, so the rename stays within one file system. A leftover
    // from an interrupted run is truncated.
    const auto temp = std::filesystem::path(path.string() + ".part");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(path.string() + ": cannot write the file");
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(path.string() + ": cannot write the file");
    }
    // The block above has ended, so the stream is flushed and closed before the file takes its
    // final name.
    std::filesystem::rename(temp, path);
}

}  // namespace ew::soundgen
