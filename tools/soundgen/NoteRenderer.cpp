/*
 * Turns one note into samples and adds them to the caller's buffer, so notes that overlap simply
 * sum. For each sample the pitch feeds the oscillators, then come the noise mix, the filter, and
 * last the envelope, velocity, gain and tremolo. Oscillator, noise and filter state lives for one
 * call, so a note's sound does not depend on the notes rendered before it.
 */
#include "soundgen/NoteRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "soundgen/Envelope.h"
#include "soundgen/Filter.h"
#include "soundgen/Noise.h"
#include "soundgen/Oscillator.h"
#include "soundgen/Pitch.h"

namespace ew::soundgen {

namespace {

// Moving filters are retuned every few samples: tan() per sample costs more than it is heard.
constexpr int kFilterRetuneSamples = 8;

double SweepOffset(const Patch& p, double t) {
    if (p.sweepFrom == p.sweepTo) return p.sweepFrom;
    const double u = p.sweepTime > 0 ? std::min(t / p.sweepTime, 1.0) : 1.0;
    double shape = u;
    if (p.sweepCurve == SweepCurve::Exp) shape = (1.0 - std::exp(-5.0 * u)) / (1.0 - std::exp(-5.0));
    return p.sweepFrom + (p.sweepTo - p.sweepFrom) * shape;
}

double VibratoOffset(const Patch& p, double t) {
    if (p.vibratoDepth <= 0 || t < p.vibratoDelay) return 0;
    // Fades in over a quarter second so the wobble does not start with a jump.
    const double fadeIn = std::min((t - p.vibratoDelay) / 0.25, 1.0);
    return fadeIn * p.vibratoDepth * std::sin(2.0 * std::numbers::pi * p.vibratoRate * (t - p.vibratoDelay));
}

}  // namespace

double NoteDuration(const Patch& patch, const NoteEvent& note) {
    return note.length * patch.gate + patch.release;
}

void RenderNote(const Patch& p, const NoteEvent& note, std::vector<float>& out, int sampleRate) {
    const double rate = sampleRate;
    const Envelope envelope(p, note.length * p.gate);
    const auto first = static_cast<std::int64_t>(std::llround(note.start * rate));
    const auto count = static_cast<std::int64_t>(std::ceil(envelope.end() * rate));
    const auto size = static_cast<std::int64_t>(out.size());
    if (first >= size || first + count <= 0) return;

    Oscillator low, high;
    Noise noise(note.seed);
    Filter filter;
    // A constant offset (sweepFrom equal to sweepTo, not 0) does not count as movement; the
    // frequency computed once before the loop already contains it.
    const bool pitchMoves = p.sweepFrom != p.sweepTo || p.vibratoDepth > 0;
    const bool filterMoves = p.filterEnvelope != 0 || (p.filterKeyTrack && pitchMoves);
    // 2400 is twice the 1200 cents of an octave: a detune of 8 puts the oscillators 4 cents above
    // and 4 below the note.
    const double spread = std::exp2(p.detuneCents / 2400.0);  // each oscillator half the detune away
    double frequency = MidiToHz(note.midi + SweepOffset(p, 0));

    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = first + i;
        if (at >= size) break;
        const double t = static_cast<double>(i) / rate;
        if (pitchMoves) frequency = MidiToHz(note.midi + SweepOffset(p, t) + VibratoOffset(p, t));

        double v;
        if (p.detuneCents > 0) {
            v = 0.5 * (low.Next(p.wave, p.duty, frequency / spread, rate, noise) +
                       high.Next(p.wave, p.duty, frequency * spread, rate, noise));
        } else {
            v = low.Next(p.wave, p.duty, frequency, rate, noise);
        }
        if (p.noise > 0) v = v * (1.0 - p.noise) + p.noise * noise.Next();

        if (p.filter != FilterType::None) {
            // The first sample always tunes the filter; one that does not move keeps that tuning
            // for the whole note.
            if (i == 0 || (filterMoves && i % kFilterRetuneSamples == 0)) {
                // Key tracking scales only the base cutoff: 2400 Hz becomes 1200 Hz for a 220 Hz
                // note. The envelope's hertz are added afterwards, unscaled.
                double cutoff = p.filterKeyTrack ? p.cutoff * frequency / 440.0 : p.cutoff;
                cutoff += p.filterEnvelope * std::exp(-t / p.filterEnvelopeDecay);
                filter.Tune(cutoff, p.q, rate);
            }
            v = filter.Process(p.filter, v);
        }

        double amplitude = envelope.Level(t) * note.velocity * p.gain;
        if (p.tremoloDepth > 0)
            amplitude *=
                1.0 - p.tremoloDepth * 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * p.tremoloRate * t));
        // A note that starts before the buffer still runs through its early samples, so that
        // phase, noise and filter are in the right state at sample 0.
        if (at >= 0) out[static_cast<std::size_t>(at)] += static_cast<float>(v * amplitude);
    }
}

}  // namespace ew::soundgen
