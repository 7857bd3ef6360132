#pragma once
// A sound decoded fully into memory: interleaved float samples in [-1, 1], mono or stereo.
#include <cstdint>
#include <string>
#include <vector>

namespace ew {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string clipName, int rate, int channelCount, std::vector<float> interleaved);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }
    // Sample frames (one sample per channel each).
    std::int64_t frames() const {
        return channels_ > 0 ? static_cast<std::int64_t>(samples_.size()) / channels_ : 0;
    }
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0; }

private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<float> samples_;
};

// The same sound at another sample rate, by linear interpolation; the clip itself when the rates match.
AudioClip ResampleClip(AudioClip clip, int targetRate);

}  // namespace ew
