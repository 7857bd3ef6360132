#pragma once
// A feedback echo: each repeat comes `delay` seconds after the last, `feedback` times as loud and
// a little duller (damping), like a tape delay.
#include <vector>

#include "soundgen/NoteRenderer.h"

namespace ew::soundgen {

struct Echo {
    double delay = 0;      // seconds; 0 turns the echo off
    double feedback = 0;   // 0 to 0.9
    double damping = 0.3;  // 0 keeps every repeat bright, towards 1 each repeat loses more treble

    // Adds the repeats of `send` (not `send` itself) into out, which is at least as long.
    void AddTo(const std::vector<float>& send, std::vector<float>& out, int sampleRate = kSampleRate) const;
    // Seconds until the repeats have fallen below about -60 dB.
    double TailSeconds() const;
};

}  // namespace ew::soundgen
