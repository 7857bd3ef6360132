/*
 * Reads a music track from a recipe and renders it as a loop without a seam. Read checks the
 * fields and turns each part's step text into timed notes, resolving degrees against the key,
 * scale and chords. Render plays the parts into one buffer longer than the loop, adds the echo,
 * and folds what rings past the end back onto the start. The parts and their note lists are
 * parallel vectors, so both must grow together.
 */
#include "soundgen/MusicTrack.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>

#include "soundgen/Levels.h"
#include "soundgen/Noise.h"
#include "soundgen/Pitch.h"

namespace ew::soundgen {

namespace {

// Chord counts degrees from the current chord's root, Scale from the key, and Hit ignores degrees
// and plays the patch's own note.
enum class PartMode { Chord, Scale, Hit };

constexpr double kDefaultVelocity = 0.8;
constexpr double kLoudVelocity = 1.0;
constexpr double kSoftVelocity = 0.5;
// Longest ring-out folded back onto a loop's start; anything later has faded out.
constexpr double kMaxTailSeconds = 8.0;

// One parsed token of a bar. The pitches are filled only for Notes, and several of them sound
// together as a chord.
struct Step {
    enum Kind { Rest, Hold, Notes } kind = Rest;
    std::vector<int> pitches;  // semitones from the reference: the chord root, the key or the patch note
    double velocity = kDefaultVelocity;
};

// Runs of whitespace count as one gap, so bars can be aligned with extra spaces; blank text gives
// an empty list.
std::vector<std::string> SplitSpaces(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

// One degree such as "b3'" in semitones from the reference degree 1 of the given scale, counted
// from `root` (the chord's root degree in chord mode, 1 in scale mode).
std::optional<int> ParseDegree(const std::string& token, const Scale& scale, int root) {
    std::size_t at = 0;
    int accidental = 0;
    if (at < token.size() && (token[at] == '#' || token[at] == 'b')) accidental = token[at++] == '#' ? 1 : -1;
    const std::size_t digits = at;
    while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at]))) ++at;
    // The limit of two digits also keeps the number well within the range of stoi.
    if (at == digits || at - digits > 2) return std::nullopt;
    const int degree = std::stoi(token.substr(digits, at - digits));
    if (degree < 1) return std::nullopt;
    int octave = 0;
    for (; at < token.size(); ++at) {
        if (token[at] == '\'')
            ++octave;
        else if (token[at] == ',')
            --octave;
        else
            return std::nullopt;
    }
    // The difference of two scale positions keeps chord notes inside the scale: on degree 5 of a
    // major scale, degree 3 is 4 semitones above the root. The caller adds the root's own height.
    // From root 1, b3' gives 4 - 1 + 12 = 15.
    return scale.Semitones(root + degree - 1) - scale.Semitones(root) + accidental + 12 * octave;
}

// Expects a token that is not empty, as SplitSpaces delivers. It also relies on Fail not
// returning, since the parsed degree is dereferenced right after the check.
Step ParseStep(const std::string& raw, PartMode mode, const Scale& scale, int root,
               const RecipeReader& where) {
    Step step;
    if (raw == ".") return step;
    if (raw == "-") {
        step.kind = Step::Hold;
        return step;
    }
    step.kind = Step::Notes;
    std::string token = raw;
    if (mode == PartMode::Hit) {
        if (token == "x")
            step.velocity = kDefaultVelocity;
        else if (token == "X")
            step.velocity = kLoudVelocity;
        else if (token == "o")
            step.velocity = kSoftVelocity;
        else
            where.Fail("step \"" + raw + "\" is not a hit (x, X, o), a rest (.) or a hold (-)");
        step.pitches.push_back(0);
        return step;
    }
    if (token.back() == '!') step.velocity = kLoudVelocity;
    if (token.back() == '?') step.velocity = kSoftVelocity;
    // Only one mark is removed, so "3!?" leaves "3!", which ParseDegree rejects.
    if (token.back() == '!' || token.back() == '?') token.pop_back();
    std::size_t start = 0;
    // The comparison includes the end of the token so that a trailing plus is caught: "1+" yields
    // an empty last piece, which is no degree.
    while (start <= token.size()) {
        const std::size_t plus = token.find('+', start);
        const std::string one =
            token.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const auto semis = ParseDegree(one, scale, root);
        if (!semis) where.Fail("step \"" + raw + "\" is not a degree like 5, b3, 8' or 1+3+5");
        step.pitches.push_back(*semis);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return step;
}

}  // namespace

MusicTrack MusicTrack::Read(const RecipeReader& r, const PatchLibrary& patches,
                            const PatternLibrary& patterns) {
    MusicTrack t;
    t.name_ = r.At("name").Name();
    const auto labels = r.At("labels");
    for (std::size_t i = 0; i < labels.Size(); ++i) t.labels_.push_back(labels.At(i).Name());
    if (t.labels_.empty()) labels.Fail("a track needs at least one label");
    // The lower bound also protects the divisions by the tempo below, so this has to be read
    // before the echo and the parts.
    t.bpm_ = r.At("bpm").Number(40, 240);
    t.beatsPerBar_ = r.Int("beatsPerBar", 4, 2, 8);
    t.bars_ = r.At("bars").Int(1, 32);

    const auto keyField = r.At("key");
    const auto key = ParseNoteName(keyField.String());
    if (!key) keyField.Fail("not a note name like \"C4\"");
    const auto scaleField = r.At("scale");
    const auto scale = Scale::Named(scaleField.String());
    if (!scale) scaleField.Fail("unknown scale \"" + scaleField.String() + "\"");

    // Chord roots per bar, each bar split evenly among its numerals.
    std::vector<std::vector<int>> chordBars;
    const auto chords = r.At("chords");
    for (std::size_t i = 0; i < chords.Size(); ++i) {
        std::vector<int> roots;
        for (const auto& numeral : SplitSpaces(chords.At(i).String())) {
            const auto root = ParseChordNumeral(numeral);
            if (!root) chords.At(i).Fail("\"" + numeral + "\" is not a chord numeral I to VII");
            roots.push_back(*root);
        }
        if (roots.empty()) chords.At(i).Fail("names no chord");
        chordBars.push_back(roots);
    }
    if (chordBars.empty()) chords.Fail("a track needs at least one chord");

    if (r.Has("echo")) {
        const auto e = r.At("echo");
        // The delay is given in beats and stored in seconds: 0.75 beats at 120 bpm is 0.375
        // seconds.
        t.echo_.delay = e.At("beats").Number(0.05, 4) * 60.0 / t.bpm_;
        t.echo_.feedback = e.Number("feedback", 0.3, 0, 0.8);
        t.echo_.damping = e.Number("damping", 0.3, 0, 0.95);
    }

    const double barSeconds = t.beatsPerBar_ * 60.0 / t.bpm_;
    // Note seeds derive from the track's name, the part's index and the note's index, so they are
    // the same on every run but may change when a track is renamed or its parts reordered.
    const std::uint32_t trackSeed = SeedFrom(t.name_.c_str());
    const auto parts = r.At("parts");
    for (std::size_t p = 0; p < parts.Size(); ++p) {
        const auto pr = parts.At(p);
        Part part;
        part.patch = ReadPatchRef(pr.At("patch"), patches);
        part.gain = pr.Number("gain", 0.5, 0, 2);
        part.echoSend = pr.Number("echo", 0, 0, 1);
        const int octave = pr.Int("octave", 0, -4, 4);
        // The default is four steps to a beat.
        const int steps = pr.Int("steps", t.beatsPerBar_ * 4, 1, 64);
        const double swing = pr.Number("swing", 0, 0, 0.5);
        const std::string modeName = pr.String("mode", "scale");
        PartMode mode = PartMode::Scale;
        if (modeName == "chord")
            mode = PartMode::Chord;
        else if (modeName == "hit")
            mode = PartMode::Hit;
        else if (modeName != "scale")
            pr.At("mode").Fail("unknown mode (chord, scale, hit)");

        const auto bars = pr.At("bars");
        if (bars.Size() == 0) bars.Fail("a part needs at least one bar");
        const double stepSeconds = barSeconds / steps;
        std::vector<NoteEvent> notes;
        // Declared outside the bar loop so that a hold at the start of a bar can extend a note
        // from the bar before.
        std::vector<std::size_t> sounding;  // indices in `notes` of the notes a hold extends
        for (int bar = 0; bar < t.bars_; ++bar) {
            // A part may list fewer bars than the track has; they repeat in turn, so two bars in a
            // track of eight play four times.
            const auto barField = bars.At(static_cast<std::size_t>(bar) % bars.Size());
            std::string text = barField.String();
            // A bar's text is either a pattern's name or the steps themselves. The lookup happens
            // once, so a pattern cannot refer to another pattern.
            if (const auto it = patterns.find(text); it != patterns.end()) text = it->second;
            auto tokens = SplitSpaces(text);
            // A blank bar stands for a full bar of rests and thus passes the count check below.
            if (tokens.empty()) tokens.assign(static_cast<std::size_t>(steps), ".");
            if (tokens.size() != static_cast<std::size_t>(steps))
                barField.Fail("has " + std::to_string(tokens.size()) + " steps, the part plays " +
                              std::to_string(steps) + " to a bar");
            const auto& roots = chordBars[static_cast<std::size_t>(bar) % chordBars.size()];
            for (int s = 0; s < steps; ++s) {
                // Integer division shares the steps among the bar's chords: 16 steps and 3 chords
                // give steps 0 to 5, 6 to 10 and 11 to 15.
                const auto chordIndex =
                    static_cast<std::size_t>(s) * roots.size() / static_cast<std::size_t>(steps);
                const int root = mode == PartMode::Chord ? roots[chordIndex] : 1;
                const Step step =
                    ParseStep(tokens[static_cast<std::size_t>(s)], mode, *scale, root, barField);
                if (step.kind == Step::Rest) {
                    // Forgetting the notes here means a hold after a rest extends nothing.
                    sounding.clear();
                    continue;
                }
                if (step.kind == Step::Hold) {
                    // Every note of the last chord grows by one step, so "1+3 - -" lasts three
                    // steps.
                    for (const std::size_t i : sounding) notes[i].length += stepSeconds;
                    continue;
                }
                // In chord mode the root's height is added here and ParseDegree supplies the
                // distance above it. A key of 60 with a major scale and root 5 starts from 67.
                const int reference =
                    mode == PartMode::Hit ? part.patch.note : *key + 12 * octave + scale->Semitones(root);
                double start = (bar * steps + s) * stepSeconds;
                // Swing delays every second step by a share of a step, at most half, and leaves
                // the length unchanged, so a swung note also ends later.
                if (s % 2 == 1) start += swing * stepSeconds;
                sounding.clear();
                for (const int pitch : step.pitches) {
                    NoteEvent n;
                    n.start = start;
                    n.length = stepSeconds;
                    n.midi = reference + (mode == PartMode::Hit ? 12 * octave : 0) + pitch;
                    n.velocity = step.velocity;
                    n.seed = SeedFrom(static_cast<std::uint32_t>(notes.size()),
                                      SeedFrom(static_cast<std::uint32_t>(p), trackSeed));
                    // The index is taken before the push, so it points at the new note. Indices
                    // stay valid when the vector grows, where pointers would not.
                    sounding.push_back(notes.size());
                    notes.push_back(n);
                }
            }
        }
        t.parts_.push_back(part);
        t.notes_.push_back(std::move(notes));
    }
    if (t.parts_.empty()) parts.Fail("a track needs at least one part");
    return t;
}

// Eight bars of four beats at 120 bpm last 16 seconds.
double MusicTrack::loopSeconds() const {
    return bars_ * beatsPerBar_ * 60.0 / bpm_;
}

std::vector<float> MusicTrack::Render(int sampleRate) const {
    const auto loop = static_cast<std::size_t>(std::lround(loopSeconds() * sampleRate));
    // Finds how far the latest-ending note rings past the loop; it stays 0 when all of them end
    // inside it.
    double ring = 0;
    for (std::size_t p = 0; p < parts_.size(); ++p)
        for (const auto& n : notes_[p])
            ring = std::max(ring, n.start + NoteDuration(parts_[p].patch, n) - loopSeconds());
    // The echo's tail is added to the notes' ring because a note's last sound still has to pass
    // through its repeats.
    const double tailSeconds = std::min(kMaxTailSeconds, std::max(0.0, ring) + echo_.TailSeconds());
    const auto tail = static_cast<std::size_t>(std::ceil(tailSeconds * sampleRate));

    std::vector<float> mix(loop + tail, 0.0f);
    std::vector<float> send(loop + tail, 0.0f);
    std::vector<float> partBuffer(loop + tail);
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        // The buffer is reused for each part, so without clearing it one part's sound would be
        // mixed again with the next part's gain.
        std::fill(partBuffer.begin(), partBuffer.end(), 0.0f);
        for (const auto& n : notes_[p]) RenderNote(parts_[p].patch, n, partBuffer, sampleRate);
        for (std::size_t i = 0; i < partBuffer.size(); ++i) {
            mix[i] += static_cast<float>(partBuffer[i] * parts_[p].gain);
            // The send is taken after the part's gain, so turning a part down lowers its echo as
            // well.
            send[i] += static_cast<float>(partBuffer[i] * parts_[p].gain * parts_[p].echoSend);
        }
    }
    echo_.AddTo(send, mix, sampleRate);

    // The last echoes are cut at the tail's end: a short fade keeps that cut from clicking.
    const std::size_t fade = std::min(tail, static_cast<std::size_t>(sampleRate / 10));
    // Walks backwards from the last sample, which is multiplied by 0. With no tail, fade is 0 and
    // the loop body, with its division, is never reached.
    for (std::size_t i = 0; i < fade; ++i)
        mix[loop + tail - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    std::vector<float> out(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(loop));
    // The modulo lets a tail longer than the loop wrap round several times: with a 2 second loop,
    // 5 seconds of tail overlap its first second three times.
    for (std::size_t i = 0; i < tail; ++i) out[i % loop] += mix[loop + i];
    // Must follow the folding, which can raise the peak. A track with nothing but rests fails here
    // as silent.
    NormalisePeak(out, name_);
    return out;
}

}  // namespace ew::soundgen
