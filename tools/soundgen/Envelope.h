#pragma once
// Attack-decay-sustain-release: a linear rise, an exponential fall towards the sustain level while
// the note is held, and a linear fall to exact silence after it ends.
#include "soundgen/Patch.h"

namespace ew::soundgen {

class Envelope {
public:
    // noteOff: seconds from the note's start at which the release begins.
    Envelope(const Patch& patch, double noteOff);
    // The level at t seconds after the note's start, 0 to 1; exactly 0 from end() on.
    double Level(double t) const;
    double end() const { return noteOff_ + release_; }

private:
    double Held(double t) const;

    double attack_, decay_, sustain_, release_, noteOff_;
    double levelAtOff_;
};

}  // namespace ew::soundgen
