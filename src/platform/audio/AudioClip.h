#pragma once
// A sound decoded fully into memory, kept as its file holds it: interleaved 16-bit integer samples
// (PCM WAV) or floats in [-1, 1] (float WAV, Ogg Vorbis), mono or stereo, at the file's own rate.
// The mixer converts and resamples while it mixes, so a clip costs what its samples need, not what
// the output format would.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ew {

class AudioClip {
public:
    enum class Format : std::uint8_t { Pcm16, Float };

    AudioClip() = default;
    // Throws std::invalid_argument for a rate that is not positive or a channel count other than 1 or 2.
    AudioClip(std::string clipName, int rate, int channelCount, std::vector<float> interleaved);
    AudioClip(std::string clipName, int rate, int channelCount, std::vector<std::int16_t> interleaved);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    Format format() const { return format_; }
    // The samples of the clip's format; the other one is empty.
    std::span<const float> floatSamples() const { return floats_; }
    std::span<const std::int16_t> pcm16Samples() const { return pcm16_; }
    std::size_t sampleCount() const { return format_ == Format::Pcm16 ? pcm16_.size() : floats_.size(); }
    // The sample at an interleaved index, in [-1, 1], whatever the format.
    float Sample(std::size_t index) const {
        return format_ == Format::Pcm16 ? UnitValue(pcm16_[index]) : floats_[index];
    }
    // Sample frames (one sample per channel each).
    std::int64_t frames() const {
        return channels_ > 0 ? static_cast<std::int64_t>(sampleCount()) / channels_ : 0;
    }
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0; }

    // A 16-bit sample as a float in [-1, 1): exact, as 32768 is a power of two.
    static float UnitValue(std::int16_t sample) { return static_cast<float>(sample) * (1.0f / 32768.0f); }
    static float UnitValue(float sample) { return sample; }

private:
    void Check(int rate, int channelCount) const;

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    Format format_ = Format::Float;
    std::vector<float> floats_;
    std::vector<std::int16_t> pcm16_;
};

// The same sound as floats at another sample rate, by linear interpolation; the clip itself when
// the rates match.
AudioClip ResampleClip(AudioClip clip, int targetRate);

}  // namespace ew
