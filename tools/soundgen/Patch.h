#pragma once
// A synthesiser patch: the sound of one instrument or effect layer, read from a recipe.
//
//   {"wave": "square", "duty": 0.25, "attack": 0.005, "decay": 0.12, "sustain": 0.4, "release": 0.08,
//    "filter": {"type": "lowpass", "cutoff": 2400, "q": 0.9, "envelope": 3000, "envelopeDecay": 0.1},
//    "sweep": {"from": 12, "to": 0, "time": 0.04, "curve": "exp"},
//    "vibrato": {"rate": 5.5, "depth": 0.15, "delay": 0.2}, "detune": 8, "noise": 0.1, "gain": 0.8}
//
// Every field may be left out; "base" names a patch of the library to start from.
#include <map>
#include <string>

#include "soundgen/RecipeReader.h"

namespace ew::soundgen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class SweepCurve { Linear, Exp };

struct Patch {
    Wave wave = Wave::Sine;
    double duty = 0.5;       // square waves: the high part of a cycle
    double detuneCents = 0;  // a second oscillator this far above (and the first as far below)
    double noise = 0;        // white noise mixed in, 0 to 1
    double attack = 0.005;   // seconds, linear rise
    double decay = 0.1;      // seconds to fall (exponentially) most of the way to sustain
    double sustain = 0.8;    // level held until the note ends
    double release = 0.05;   // seconds, linear fall to silence after the note ends
    double gate = 1.0;       // part of the written note length that sounds before the release

    FilterType filter = FilterType::None;
    double cutoff = 8000;       // Hz
    double q = 0.707;           // resonance
    double filterEnvelope = 0;  // Hz added to the cutoff at the note's start, decaying away
    double filterEnvelopeDecay = 0.1;
    bool filterKeyTrack = false;  // cutoff follows the note (cutoff given for A4)

    double sweepFrom = 0;  // pitch offset in semitones at the start ...
    double sweepTo = 0;    // ... and after sweepTime
    double sweepTime = 0;
    SweepCurve sweepCurve = SweepCurve::Linear;

    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // semitones
    double vibratoDelay = 0;  // seconds before it starts
    double tremoloRate = 0;   // Hz
    double tremoloDepth = 0;  // 0 to 1

    double gain = 1;
    int note = 60;  // the pitch of a drum hit or an effect note that names none
};

using PatchLibrary = std::map<std::string, Patch>;

// A patch from a recipe object, starting from its "base" (looked up in the library) or the defaults.
Patch ReadPatch(const RecipeReader& recipe, const PatchLibrary& library);
// A library entry by name, or an inline patch object.
Patch ReadPatchRef(const RecipeReader& recipe, const PatchLibrary& library);
// Every entry of a {"name": {patch}, ...} object, in file order (a patch may name an earlier one as base).
PatchLibrary ReadPatchLibrary(const RecipeReader& recipe);

}  // namespace ew::soundgen
