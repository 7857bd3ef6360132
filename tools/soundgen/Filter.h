#pragma once
// A state-variable filter (trapezoidal integration): low-, high- or band-pass from one structure,
// stable while its cutoff moves, which the filter envelopes and sweeps need.
#include "soundgen/Patch.h"

namespace ew::soundgen {

class Filter {
public:
    // cutoff in Hz (kept below 45 % of the sample rate), q the resonance.
    void Tune(double cutoff, double q, double sampleRate);
    double Process(FilterType type, double in);

private:
    double k_ = 1.414, a1_ = 1, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

}  // namespace ew::soundgen
