/*
 * Measures a clip's peak and RMS and scales clips to a chosen peak.
 */
#include "soundgen/Levels.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ew::soundgen {

double AmplitudeToDb(double amplitude) {
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

double Levels::peakDb() const {
    return AmplitudeToDb(peak);
}
double Levels::rmsDb() const {
    return AmplitudeToDb(rms);
}

Levels Measure(const std::vector<float>& samples) {
    Levels l;
    double sum = 0;
    for (const float s : samples) {
        const double a = std::abs(static_cast<double>(s));
        if (a > l.peak) l.peak = a;
        sum += a * a;
    }
    // An empty clip skips the division and keeps an RMS of 0.
    if (!samples.empty()) l.rms = std::sqrt(sum / static_cast<double>(samples.size()));
    return l;
}

void NormalisePeak(std::vector<float>& samples, const std::string& name, double targetPeak) {
    const Levels l = Measure(samples);
    // This test must precede the division, as a peak near 0 would give a huge or infinite gain. A
    // peak of 0.5 with target 0.891 gives 1.782.
    if (l.peak <= 1e-6) throw std::runtime_error(name + ": the clip is silent");
    const double gain = targetPeak / l.peak;
    for (float& s : samples) s = static_cast<float>(s * gain);
}

}  // namespace ew::soundgen
