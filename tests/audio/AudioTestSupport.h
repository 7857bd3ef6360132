/*
 * Builds test input and a running audio world in memory. The Put helpers append little-endian
 * fields to a byte vector, and WavBuilder uses them to lay out a file whose headers may disagree
 * with its samples. ConstantClip skips the file format and makes a clip directly from floats.
 * AudioWorldTest owns the registry, world and mixer; tests step the world with RunFrames, then
 * pull output with MixLevel.
 */
#pragma once
// Shared pieces of the audio tests: WAV files built byte by byte, constant clips, and a World with
// a null-device mixer advanced in frames of 1/60 s (800 sample frames at 48 kHz).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"

namespace ew::test {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, and bits above 16 are dropped: 48000 (0xBB80) becomes 80 BB.
inline void PutU16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(Bytes& b, std::uint32_t v) {
    PutU16(b, v & 0xFFFFu);
    PutU16(b, v >> 16);
}
// Copies exactly four characters with no terminator, so a shorter name needs padding, as in "fmt
// ".
inline void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// A RIFF WAVE file assembled from chunks; each field can be set wrong on purpose.
struct WavBuilder {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 48000;
    std::uint16_t bitsPerSample = 16;
    // Any negative value means computed from channels and bits; 0 is written as given.
    int blockAlignOverride = -1;
    Bytes sampleBytes;
    // Inserted verbatim, so these bytes must already be whole chunks with header and padding, as
    // Chunk writes them.
    Bytes extraChunksBeforeFmt;
    Bytes extraChunksBeforeData;
    bool extensible = false;
    bool writeFmt = true;
    bool writeData = true;
    // Swaps only data and fmt; extraChunksBeforeData still follows fmt and so ends the file.
    bool dataBeforeFmt = false;
    // Changes only the size field; the sample bytes written stay the same.
    int dataSizeOverride = -1;

    // Appends samples but leaves format and bitsPerSample alone, so it relies on their defaults of
    // 1 and 16.
    WavBuilder& Pcm16(const std::vector<std::int16_t>& samples) {
        for (std::int16_t s : samples) PutU16(sampleBytes, static_cast<std::uint16_t>(s));
        return *this;
    }
    WavBuilder& Float32(const std::vector<float>& samples) {
        format = 3;
        bitsPerSample = 32;
        for (float s : samples) {
            std::uint32_t bits;
            // Copies the bit pattern, not the value: 1.0f is 0x3F800000, stored as 00 00 80 3F.
            std::memcpy(&bits, &s, sizeof bits);
            PutU32(sampleBytes, bits);
        }
        return *this;
    }
    static void Chunk(Bytes& out, const char* tag, const Bytes& body) {
        PutTag(out, tag);
        PutU32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        // RIFF chunks start on even offsets. The pad byte is not counted in the size: a 3-byte
        // body says 3 but takes 4.
        if (body.size() % 2) out.push_back(0);
    }
    Bytes FmtChunk() const {
        Bytes fmt;
        PutU16(fmt, extensible ? 0xFFFEu : format);
        PutU16(fmt, channels);
        PutU32(fmt, sampleRate);
        // Stereo 16-bit gives 2 * 16 / 8 = 4 bytes per frame, hence 192000 bytes per second at 48
        // kHz. An override alters both fields.
        const std::uint32_t align = blockAlignOverride >= 0 ? static_cast<std::uint32_t>(blockAlignOverride)
                                                            : channels * bitsPerSample / 8u;
        PutU32(fmt, sampleRate * align);
        PutU16(fmt, align);
        PutU16(fmt, bitsPerSample);
        if (extensible) {
            PutU16(fmt, 22);             // cbSize
            PutU16(fmt, bitsPerSample);  // valid bits
            PutU32(fmt, 0);              // channel mask
            PutU16(fmt, format);         // the sub-format GUID begins with the format code
            // Fills the 16-byte GUID after its 2-byte code; with valid bits (2) and mask (4) that
            // makes the 22 announced above.
            for (int i = 0; i < 14; ++i) fmt.push_back(0);
        }
        Bytes out;
        Chunk(out, "fmt ", fmt);
        return out;
    }
    // Writes its header itself instead of calling Chunk, so that the declared size can differ from
    // the bytes present.
    Bytes DataChunk() const {
        Bytes out;
        PutTag(out, "data");
        PutU32(out, dataSizeOverride >= 0 ? static_cast<std::uint32_t>(dataSizeOverride)
                                          : static_cast<std::uint32_t>(sampleBytes.size()));
        out.insert(out.end(), sampleBytes.begin(), sampleBytes.end());
        return out;
    }
    Bytes Build() const {
        Bytes body;
        PutTag(body, "WAVE");
        body.insert(body.end(), extraChunksBeforeFmt.begin(), extraChunksBeforeFmt.end());
        const Bytes fmt = writeFmt ? FmtChunk() : Bytes{};
        const Bytes data = writeData ? DataChunk() : Bytes{};
        if (dataBeforeFmt) body.insert(body.end(), data.begin(), data.end());
        body.insert(body.end(), fmt.begin(), fmt.end());
        body.insert(body.end(), extraChunksBeforeData.begin(), extraChunksBeforeData.end());
        if (!dataBeforeFmt) body.insert(body.end(), data.begin(), data.end());
        Bytes out;
        PutTag(out, "RIFF");
        // Counts from "WAVE" onwards, without the 8 bytes of tag and size, and uses the real
        // length even when dataSizeOverride is set.
        PutU32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    std::string BuildString() const {
        const Bytes b = Build();
        return std::string(b.begin(), b.end());
    }
};

// A clip holding one value throughout (per channel for stereo).
inline std::shared_ptr<const AudioClip> ConstantClip(double seconds, float left, float right,
                                                     int channels = 1, int rate = AudioMixer::kSampleRate,
                                                     const std::string& name = "Tone") {
    // Adding 0.5 rounds to the nearest frame instead of truncating: 0.0101 s at 48 kHz is 484.8,
    // giving 485. Seconds must not be negative.
    const auto frames = static_cast<std::size_t>(seconds * rate + 0.5);
    std::vector<float> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        samples.push_back(left);
        // Stereo samples are interleaved left, right; for mono the right value is ignored.
        if (channels == 2) samples.push_back(right);
    }
    return std::make_shared<const AudioClip>(name, rate, channels, std::move(samples));
}

class AudioWorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kFrameSamples = AudioMixer::kSampleRate / 60;

    // Runs after the member initialisers, so the world and mixer already exist when the audio
    // components are registered.
    AudioWorldTest() { RegisterAudioComponents(registry); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) world->Frame(kFrame);
    }
    // The next block of the mix, left channel of its first frame.
    float MixLevel(int channel = 0) {
        // Room for 64 interleaved stereo frames; index 0 is the first left sample and 1 the first
        // right.
        std::vector<float> block(2 * 64);
        mixer.Mix(block);
        return block[static_cast<std::size_t>(channel)];
    }
    // Counts matching lines, not occurrences: a line containing the text twice adds one.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : world->logLines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    // Declaration order matters: the world is built from the registry and the mixer from the
    // world, and destruction runs in reverse.
    ComponentRegistry registry;
    std::unique_ptr<World> world = std::make_unique<World>(registry);
    AudioMixer& mixer = world->AddSystem<AudioMixer>(
        *world, AudioMixerOptions{.nullDevice = true, .groups = {"Music", "Effects", "Voice"}, .voices = 8});
};

}  // namespace ew::test
