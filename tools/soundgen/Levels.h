#pragma once
// Loudness by numbers: the peak and RMS of a clip, and the normalisation every clip gets before it
// is written, so that nothing clips and nothing is silent.
#include <string>
#include <vector>

namespace ew::soundgen {

struct Levels {
    double peak = 0;  // largest absolute sample, 1 = full scale
    double rms = 0;

    double peakDb() const;  // dBFS; -inf for silence
    double rmsDb() const;
};

Levels Measure(const std::vector<float>& samples);
double AmplitudeToDb(double amplitude);

// Peak of every clip written: -1 dBFS leaves room for the 16-bit rounding and the engine's resampling.
inline constexpr double kTargetPeak = 0.891;
// Below this RMS a clip counts as silent and the generator fails.
inline constexpr double kSilentRmsDb = -40.0;

// Scales the clip to the target peak. Throws std::runtime_error naming the clip when it is silent.
void NormalisePeak(std::vector<float>& samples, const std::string& name, double targetPeak = kTargetPeak);

}  // namespace ew::soundgen
