#pragma once
// One oscillator: a phase that runs at the note's frequency and the wave read from it. Saw and
// square edges are smoothed (polyBLEP) so high notes do not alias into harsh noise at 22 kHz.
#include "soundgen/Noise.h"
#include "soundgen/Patch.h"

namespace ew::soundgen {

class Oscillator {
public:
    // The wave at the current phase, then the phase moves on by frequency / sampleRate.
    double Next(Wave wave, double duty, double frequency, double sampleRate, Noise& noise);

private:
    double phase_ = 0;  // 0 to 1
};

}  // namespace ew::soundgen
