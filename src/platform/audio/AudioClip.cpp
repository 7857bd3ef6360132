#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace ew {

AudioClip::AudioClip(std::string clipName, int rate, int channelCount, std::vector<float> interleaved)
    : name_(std::move(clipName)),
      sampleRate_(rate),
      channels_(channelCount),
      samples_(std::move(interleaved)) {
    if (rate <= 0) throw std::invalid_argument("AudioClip: the sample rate must be positive");
    if (channelCount != 1 && channelCount != 2) throw std::invalid_argument("AudioClip: mono or stereo only");
    // A trailing partial frame cannot be played; dropping it keeps frames() and the mixer in step.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channelCount));
}

AudioClip ResampleClip(AudioClip clip, int targetRate) {
    if (targetRate <= 0) throw std::invalid_argument("ResampleClip: the target rate must be positive");
    if (clip.sampleRate() == targetRate) return clip;
    if (clip.frames() == 0) return AudioClip(clip.name(), targetRate, clip.channels(), {});
    const std::int64_t inFrames = clip.frames();
    const int ch = clip.channels();
    const double ratio = static_cast<double>(clip.sampleRate()) / targetRate;
    const auto outFrames = static_cast<std::int64_t>(std::llround(static_cast<double>(inFrames) / ratio));
    const std::vector<float>& in = clip.samples();
    std::vector<float> out(static_cast<std::size_t>(outFrames) * static_cast<std::size_t>(ch));
    for (std::int64_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * ratio;
        const auto i0 = std::min(static_cast<std::int64_t>(pos), inFrames - 1);
        const std::int64_t i1 = std::min(i0 + 1, inFrames - 1);
        const auto frac = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < ch; ++c) {
            const float a = in[static_cast<std::size_t>(i0 * ch + c)];
            const float b = in[static_cast<std::size_t>(i1 * ch + c)];
            out[static_cast<std::size_t>(i * ch + c)] = a + (b - a) * frac;
        }
    }
    return AudioClip(clip.name(), targetRate, ch, std::move(out));
}

}  // namespace ew
