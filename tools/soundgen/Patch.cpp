/*
 * Builds a patch in layers: the defaults, then a copy of the base if one is named, then the fields
 * the recipe gives. Each read passes the patch's current value as its fallback, which is how an
 * absent field keeps what the base or the defaults set. Library patches are resolved while the
 * library is being filled, so their order in the recipe matters.
 */
#include "soundgen/Patch.h"

#include "soundgen/Pitch.h"

namespace ew::soundgen {

namespace {

// Names match exactly, in lower case. Fail never returns, so no value is needed after it.
Wave ReadWave(const RecipeReader& r) {
    const std::string s = r.String();
    if (s == "sine") return Wave::Sine;
    if (s == "square") return Wave::Square;
    if (s == "saw") return Wave::Saw;
    if (s == "triangle") return Wave::Triangle;
    if (s == "noise") return Wave::Noise;
    r.Fail("unknown wave \"" + s + "\" (sine, square, saw, triangle, noise)");
}

FilterType ReadFilterType(const RecipeReader& r) {
    const std::string s = r.String();
    if (s == "none") return FilterType::None;
    if (s == "lowpass") return FilterType::LowPass;
    if (s == "highpass") return FilterType::HighPass;
    if (s == "bandpass") return FilterType::BandPass;
    r.Fail("unknown filter \"" + s + "\" (none, lowpass, highpass, bandpass)");
}

}  // namespace

Patch ReadPatch(const RecipeReader& r, const PatchLibrary& library) {
    r.ExpectObject();
    Patch p;
    if (r.Has("base")) {
        const auto base = r.At("base");
        const auto it = library.find(base.String());
        if (it == library.end()) base.Fail("no patch named \"" + base.String() + "\"");
        // Copies the whole base, so this must come before any field is read; later it would
        // overwrite the recipe's own values. The library entry itself stays unchanged.
        p = it->second;
    }
    // Must list every top-level field read below: a new field that is missing here is refused as
    // unknown, while a misspelt one stops the read instead of being ignored.
    static const char* const kFields[] = {"base",    "wave",    "duty",    "detune", "noise",  "attack",
                                          "decay",   "sustain", "release", "gate",   "filter", "sweep",
                                          "vibrato", "tremolo", "gain",    "note"};
    for (const auto& key : r.Keys()) {
        bool known = false;
        for (const char* f : kFields) known = known || key == f;
        if (!known) r.Fail("unknown field \"" + key + "\"");
    }
    if (r.Has("wave")) p.wave = ReadWave(r.At("wave"));
    // The limits apply to a value in the recipe; the fallback is returned unchecked. Here they
    // keep both the high and the low part in every square cycle.
    p.duty = r.Number("duty", p.duty, 0.05, 0.95);
    p.detuneCents = r.Number("detune", p.detuneCents, 0, 100);
    p.noise = r.Number("noise", p.noise, 0, 1);
    p.attack = r.Number("attack", p.attack, 0, 10);
    p.decay = r.Number("decay", p.decay, 0.001, 10);
    p.sustain = r.Number("sustain", p.sustain, 0, 1);
    p.release = r.Number("release", p.release, 0.001, 10);
    p.gate = r.Number("gate", p.gate, 0.05, 1);
    p.gain = r.Number("gain", p.gain, 0, 4);
    if (r.Has("note")) {
        const auto n = r.At("note");
        const auto midi = ParseNoteName(n.String());
        if (!midi) n.Fail("not a note name like \"C4\" or \"F#2\"");
        p.note = *midi;
    }
    // Merged field by field, not replaced: over a base with a lowpass at 2400 Hz, {"q": 2} changes
    // only the resonance. Without a type here or in the base the filter stays off, whatever cutoff
    // is given.
    if (r.Has("filter")) {
        const auto f = r.At("filter");
        if (f.Has("type")) p.filter = ReadFilterType(f.At("type"));
        p.cutoff = f.Number("cutoff", p.cutoff, 20, 11000);
        p.q = f.Number("q", p.q, 0.3, 12);
        p.filterEnvelope = f.Number("envelope", p.filterEnvelope, -10000, 10000);
        // The minimum stays above 0 because RenderNote divides by this value.
        p.filterEnvelopeDecay = f.Number("envelopeDecay", p.filterEnvelopeDecay, 0.001, 10);
        p.filterKeyTrack = f.Bool("keyTrack", p.filterKeyTrack);
    }
    // Also merged: giving only "from" keeps the end, time and curve already in the patch. Equal
    // ends make a constant transposition.
    if (r.Has("sweep")) {
        const auto s = r.At("sweep");
        p.sweepFrom = s.Number("from", p.sweepFrom, -72, 72);
        p.sweepTo = s.Number("to", p.sweepTo, -72, 72);
        p.sweepTime = s.Number("time", p.sweepTime, 0, 10);
        if (s.Has("curve")) {
            const auto c = s.At("curve");
            if (c.String() == "linear")
                p.sweepCurve = SweepCurve::Linear;
            else if (c.String() == "exp")
                p.sweepCurve = SweepCurve::Exp;
            else
                c.Fail("unknown curve (linear, exp)");
        }
    }
    if (r.Has("vibrato")) {
        const auto v = r.At("vibrato");
        p.vibratoRate = v.Number("rate", p.vibratoRate, 0, 30);
        p.vibratoDepth = v.Number("depth", p.vibratoDepth, 0, 12);
        p.vibratoDelay = v.Number("delay", p.vibratoDelay, 0, 10);
    }
    if (r.Has("tremolo")) {
        const auto t = r.At("tremolo");
        p.tremoloRate = t.Number("rate", p.tremoloRate, 0, 30);
        p.tremoloDepth = t.Number("depth", p.tremoloDepth, 0, 1);
    }
    return p;
}

// A string gives a copy of the library's patch; anything else must be an inline object, which may
// itself name a base.
Patch ReadPatchRef(const RecipeReader& r, const PatchLibrary& library) {
    if (r.json().is_string()) {
        const auto it = library.find(r.String());
        if (it == library.end()) r.Fail("no patch named \"" + r.String() + "\"");
        return it->second;
    }
    return ReadPatch(r, library);
}

PatchLibrary ReadPatchLibrary(const RecipeReader& r) {
    PatchLibrary library;
    // The right side is evaluated before the entry is created, so a patch that names itself or a
    // later patch as its base fails with "no patch named".
    for (const auto& name : r.Keys()) library[name] = ReadPatch(r.At(name), library);
    return library;
}

}  // namespace ew::soundgen
