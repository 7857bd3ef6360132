/*
 * Tune turns cutoff and resonance into coefficients, and Process advances two stored integrator
 * states by one sample. Retuning leaves those states alone, so the cutoff can move mid-note.
 */
#include "soundgen/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ew::soundgen {

void Filter::Tune(double cutoff, double q, double sampleRate) {
    // The tangent below grows without bound towards half the sample rate, hence the upper limit.
    const double fc = std::clamp(cutoff, 20.0, 0.45 * sampleRate);
    const double g = std::tan(std::numbers::pi * fc / sampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

double Filter::Process(FilterType type, double in) {
    // Returns before the states are touched.
    if (type == FilterType::None) return in;
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (type) {
        case FilterType::LowPass:
            return v2;
        case FilterType::BandPass:
            return v1;
        case FilterType::HighPass:
            return in - k_ * v1 - v2;
        case FilterType::None:
            break;
    }
    return in;
}

}  // namespace ew::soundgen
