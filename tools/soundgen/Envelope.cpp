#include "soundgen/Envelope.h"

#include <cmath>

namespace ew::soundgen {

namespace {
// The decay covers this many time constants: after `decay` seconds less than 1 % of the way is left.
constexpr double kDecayTimeConstants = 5.0;
}  // namespace

Envelope::Envelope(const Patch& patch, double noteOff)
    : attack_(patch.attack),
      decay_(patch.decay),
      sustain_(patch.sustain),
      release_(patch.release),
      noteOff_(noteOff),
      levelAtOff_(Held(noteOff)) {}

double Envelope::Held(double t) const {
    if (t < attack_) return t / attack_;
    return sustain_ + (1.0 - sustain_) * std::exp(-(t - attack_) * kDecayTimeConstants / decay_);
}

double Envelope::Level(double t) const {
    if (t < 0) return 0;
    if (t < noteOff_) return Held(t);
    if (t >= end()) return 0;
    return levelAtOff_ * (1.0 - (t - noteOff_) / release_);
}

}  // namespace ew::soundgen
