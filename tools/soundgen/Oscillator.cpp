#include "soundgen/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ew::soundgen {

namespace {

// The band-limited step's correction around a discontinuity at phase 0 (dt: phase step per sample).
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::Next(Wave wave, double duty, double frequency, double sampleRate, Noise& noise) {
    const double dt = std::min(frequency / sampleRate, 0.5);
    double v = 0;
    switch (wave) {
        case Wave::Sine:
            v = std::sin(2.0 * std::numbers::pi * phase_);
            break;
        case Wave::Saw:
            v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
            break;
        case Wave::Square: {
            v = phase_ < duty ? 1.0 : -1.0;
            v += PolyBlep(phase_, dt);
            double falling = phase_ + 1.0 - duty;
            if (falling >= 1.0) falling -= 1.0;
            v -= PolyBlep(falling, dt);
            v -= 2.0 * duty - 1.0;  // a narrow pulse is off-centre: take out its DC part
            break;
        }
        case Wave::Triangle:
            v = 4.0 * std::abs(phase_ - 0.5) - 1.0;
            break;
        case Wave::Noise:
            v = noise.Next();
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return v;
}

}  // namespace ew::soundgen
