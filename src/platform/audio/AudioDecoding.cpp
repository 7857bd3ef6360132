/*
 * Turns the bytes of WAV and Ogg Vorbis files into AudioClips and throws AudioDecodeError through
 * Fail for input it refuses. DecodeWav walks the RIFF chunks: ReadFormat validates the fmt chunk,
 * and the first data chunk goes to ReadSamples and ends the walk. DecodeOggVorbis pulls blocks
 * from stb_vorbis until none are left.
 */
#include "platform/audio/AudioDecoding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace ew {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Reads little-endian values from a byte range; every read is checked against the range's end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_.size(); }
    bool Has(std::size_t offset, std::size_t count) const {
        // Subtracts instead of adding, since offset + count could overflow. With 10 bytes, Has(8,
        // 4) compares 4 with the 2 that are left and is false.
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    // Reads without a bounds check, as do U32, Tag and At; call Has for the range first.
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    std::uint32_t U32(std::size_t at) const {
        // Widened before the shift, as a byte of 128 or more shifted by 24 does not fit an int.
        return static_cast<std::uint32_t>(bytes_[at]) | static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes_[at + 2]) << 16 |
               static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
    }
    bool Tag(std::size_t at, const char* tag) const { return std::memcmp(bytes_.data() + at, tag, 4) == 0; }
    const std::uint8_t* At(std::size_t at) const { return bytes_.data() + at; }

private:
    std::span<const std::uint8_t> bytes_;
};

struct WavFormat {
    std::uint16_t format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

// Never returns, so callers need no return value after it. A message reads like "shot: WAV: no
// data chunk".
[[noreturn]] void Fail(const std::string& name, const std::string& what, const std::string& problem) {
    throw AudioDecodeError(name + ": " + what + ": " + problem);
}

// Parses a fmt chunk whose size bytes the caller has checked to lie in the file. What ReadSamples
// relies on is verified here: 16-bit PCM or 32-bit float, one or two channels, and a block size
// that matches them.
WavFormat ReadFormat(const ByteReader& r, std::size_t at, std::uint32_t size, const std::string& name) {
    if (size < 16) Fail(name, "WAV", "the fmt chunk is too short");
    WavFormat f;
    f.format = r.U16(at);
    f.channels = r.U16(at + 2);
    // Capped before the cast, so that a rate beyond int does not turn negative; the range check
    // below then rejects it.
    f.sampleRate = static_cast<int>(std::min<std::uint32_t>(r.U32(at + 4), std::numeric_limits<int>::max()));
    f.blockAlign = r.U16(at + 12);
    f.bitsPerSample = r.U16(at + 14);
    if (f.format == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID, after cbSize and two fields.
        if (size < 26) Fail(name, "WAV", "the extensible fmt chunk is too short");
        // Replaced before the checks below, so an extensible file has to meet the same limits as a
        // plain one.
        f.format = r.U16(at + 24);
    }
    if (f.format != kFormatPcm && f.format != kFormatFloat)
        Fail(name, "WAV",
             "unsupported sample format " + std::to_string(f.format) + " (16-bit PCM or 32-bit float only)");
    if (f.format == kFormatPcm && f.bitsPerSample != 16)
        Fail(name, "WAV",
             "unsupported PCM sample size of " + std::to_string(f.bitsPerSample) + " bits (16 only)");
    if (f.format == kFormatFloat && f.bitsPerSample != 32)
        Fail(name, "WAV",
             "unsupported float sample size of " + std::to_string(f.bitsPerSample) + " bits (32 only)");
    if (f.channels != 1 && f.channels != 2)
        Fail(name, "WAV",
             "unsupported channel count " + std::to_string(f.channels) + " (mono or stereo only)");
    if (f.sampleRate < kMinClipSampleRate || f.sampleRate > kMaxClipSampleRate)
        Fail(name, "WAV", "unsupported sample rate " + std::to_string(f.sampleRate));
    // 16-bit stereo needs 2 * 16 / 8 = 4 bytes. A match also rules out zero, which ReadSamples
    // would divide by.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8)
        Fail(name, "WAV", "the block size does not match the channels and sample size");
    return f;
}

// Samples are kept in the file's format: 16-bit PCM stays 16-bit, at half the size of floats.
AudioClip ReadSamples(const ByteReader& r, std::size_t at, std::size_t size, const WavFormat& f,
                      const std::string& name) {
    // For 10 bytes of 16-bit stereo the count below is 10 / 4 * 2 = 4 samples, and the last two
    // bytes are left out.
    const std::size_t bytesPerSample = static_cast<std::size_t>(f.bitsPerSample) / 8;
    // A trailing partial frame is dropped.
    const std::size_t count =
        size / static_cast<std::size_t>(f.blockAlign) * static_cast<std::size_t>(f.channels);
    const std::uint8_t* p = r.At(at);
    if (f.format == kFormatPcm) {
        std::vector<std::int16_t> out(count);
        if constexpr (std::endian::native == std::endian::little) {
            // The file's byte order already: a plain copy, several times faster than sample by sample.
            std::memcpy(out.data(), p, count * sizeof(std::int16_t));
        } else {
            for (std::size_t i = 0; i < count; ++i, p += bytesPerSample)
                out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
        }
        return AudioClip(name, f.sampleRate, f.channels, std::move(out));
    }
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i, p += bytesPerSample) {
        // Assembled byte by byte, so it works in any host byte order and at any alignment; the
        // memcpy then reinterprets the bits as a float.
        const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // NaN or infinite samples would poison the whole mix.
        out[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    return AudioClip(name, f.sampleRate, f.channels, std::move(out));
}

}  // namespace

AudioClip DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name) {
    const ByteReader r(bytes);
    if (!r.Has(0, 12)) Fail(name, "WAV", "the file is too short for a RIFF header");
    if (!r.Tag(0, "RIFF") || !r.Tag(8, "WAVE")) Fail(name, "WAV", "not a RIFF WAVE file");
    // Writers that stream often leave the RIFF size wrong; the chunks are bounded by the file instead.
    std::optional<WavFormat> format;
    std::size_t at = 12;
    // Each pass needs a full chunk header of tag and size; fewer than 8 bytes left end the walk.
    while (r.Has(at, 8)) {
        const std::uint32_t size = r.U32(at + 4);
        const std::size_t body = at + 8;
        if (r.Tag(at, "fmt ")) {
            if (!r.Has(body, size)) Fail(name, "WAV", "the fmt chunk runs past the end of the file");
            format = ReadFormat(r, body, size, name);
        } else if (r.Tag(at, "data")) {
            if (!format) Fail(name, "WAV", "the data chunk comes before the fmt chunk");
            if (!r.Has(body, size)) Fail(name, "WAV", "the data chunk runs past the end of the file");
            return ReadSamples(r, body, size, *format, name);
        } else if (!r.Has(body, size)) {
            Fail(name, "WAV", "a chunk runs past the end of the file");
        }
        // A chunk of 5 bytes at 12 puts the next one at 12 + 8 + 5 + 1 = 26. If the padding byte
        // is missing at the end of the file, at lies one past the end and Has turns it down.
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    Fail(name, "WAV", format ? "no data chunk" : "no fmt chunk");
}

AudioClip DecodeOggVorbis(std::span<const std::uint8_t> bytes, const std::string& name) {
    // stb_vorbis takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        Fail(name, "Ogg Vorbis", "the file is too large");
    int error = 0;
    // Closes the decoder on every way out, including the throws of Fail.
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> v(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr),
        &stb_vorbis_close);
    if (!v)
        Fail(name, "Ogg Vorbis",
             "not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v.get());
    if (info.channels != 1 && info.channels != 2)
        Fail(name, "Ogg Vorbis",
             "unsupported channel count " + std::to_string(info.channels) + " (mono or stereo only)");
    const auto rate = static_cast<int>(std::min<unsigned>(info.sample_rate, std::numeric_limits<int>::max()));
    if (rate < kMinClipSampleRate || rate > kMaxClipSampleRate)
        Fail(name, "Ogg Vorbis", "unsupported sample rate " + std::to_string(info.sample_rate));

    // The stream's declared length is not trusted: decode in blocks up to the limit.
    const std::size_t limit = static_cast<std::size_t>(kMaxOggSeconds) * static_cast<std::size_t>(rate) *
                              static_cast<std::size_t>(info.channels);
    constexpr int kBlockFrames = 4096;
    std::vector<float> samples;
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames * info.channels));
    for (;;) {
        // Takes the block size in floats but returns frames per channel, hence the multiplication
        // below. 4096 stereo frames fill 8192 floats.
        const int got = stb_vorbis_get_samples_float_interleaved(v.get(), info.channels, block.data(),
                                                                 static_cast<int>(block.size()));
        if (got <= 0) break;
        const std::size_t n = static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels);
        // Checked before the block is added, so samples cannot outgrow the limit: 900 s of 44100
        // Hz stereo is 79,380,000 samples.
        if (samples.size() + n > limit)
            Fail(name, "Ogg Vorbis", "longer than " + std::to_string(kMaxOggSeconds) + " seconds");
        // Decoded values can overshoot full scale, while Sample promises [-1, 1].
        for (std::size_t i = 0; i < n; ++i) samples.push_back(std::clamp(block[i], -1.0f, 1.0f));
    }
    return AudioClip(name, rate, info.channels, std::move(samples));
}

}  // namespace ew
