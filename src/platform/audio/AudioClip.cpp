/*
 * Builds clips out of whole sample frames and converts them to other rates. Both constructors
 * store the samples, run Check and then trim. ResampleClip reads either format through Sample and
 * builds a converted clip with the float constructor, so its output passes the same checks.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace ew {

namespace {

// A trailing partial frame cannot be played; dropping it keeps frames() and the mixer in step.
template <class T>
void DropPartialFrame(std::vector<T>& samples, int channels) {
    // Seven stereo samples lose one: 7 - 7 % 2 = 6, which is three frames.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
}

}  // namespace

AudioClip::AudioClip(std::string clipName, int rate, int channelCount, std::vector<float> interleaved)
    : name_(std::move(clipName)),
      sampleRate_(rate),
      channels_(channelCount),
      format_(Format::Float),
      floats_(std::move(interleaved)) {
    // Must come before the trim, which would divide by zero for a clip of no channels.
    Check(rate, channelCount);
    DropPartialFrame(floats_, channelCount);
}

AudioClip::AudioClip(std::string clipName, int rate, int channelCount, std::vector<std::int16_t> interleaved)
    : name_(std::move(clipName)),
      sampleRate_(rate),
      channels_(channelCount),
      format_(Format::Pcm16),
      pcm16_(std::move(interleaved)) {
    Check(rate, channelCount);
    DropPartialFrame(pcm16_, channelCount);
}

void AudioClip::Check(int rate, int channelCount) const {
    if (rate <= 0) throw std::invalid_argument("AudioClip: the sample rate must be positive");
    if (channelCount != 1 && channelCount != 2) throw std::invalid_argument("AudioClip: mono or stereo only");
}

AudioClip ResampleClip(AudioClip clip, int targetRate) {
    if (targetRate <= 0) throw std::invalid_argument("ResampleClip: the target rate must be positive");
    if (clip.sampleRate() == targetRate) return clip;
    // An empty clip has no last frame for the index clamps below to point at.
    if (clip.frames() == 0) return AudioClip(clip.name(), targetRate, clip.channels(), std::vector<float>{});
    const std::int64_t inFrames = clip.frames();
    const int ch = clip.channels();
    // Input frames per output frame: 44100 Hz to 48000 Hz gives 0.91875, so 441 frames become 480.
    const double ratio = static_cast<double>(clip.sampleRate()) / targetRate;
    // A very short clip can round to nothing: one frame from 48000 Hz to 16000 Hz gives 0.
    const auto outFrames = static_cast<std::int64_t>(std::llround(static_cast<double>(inFrames) / ratio));
    std::vector<float> out(static_cast<std::size_t>(outFrames) * static_cast<std::size_t>(ch));
    for (std::int64_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * ratio;
        const auto i0 = std::min(static_cast<std::int64_t>(pos), inFrames - 1);
        // The last frame has no successor and blends with itself, which holds its value to the
        // end.
        const std::int64_t i1 = std::min(i0 + 1, inFrames - 1);
        const auto frac = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < ch; ++c) {
            const float a = clip.Sample(static_cast<std::size_t>(i0 * ch + c));
            const float b = clip.Sample(static_cast<std::size_t>(i1 * ch + c));
            out[static_cast<std::size_t>(i * ch + c)] = a + (b - a) * frac;
        }
    }
    return AudioClip(clip.name(), targetRate, ch, std::move(out));
}

}  // namespace ew
