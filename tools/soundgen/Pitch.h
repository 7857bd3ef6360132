#pragma once
// Pitches as MIDI note numbers (A4 = 69 = 440 Hz): note names and scale degrees.
#include <optional>
#include <string>
#include <vector>

namespace ew::soundgen {

double MidiToHz(double midi);

// "C4" is 60, "A4" 69, "F#5" 78, "Bb3" 58; nothing for anything else.
std::optional<int> ParseNoteName(const std::string& name);

// A scale as semitone steps from its root within one octave, e.g. major {0, 2, 4, 5, 7, 9, 11}.
class Scale {
public:
    // "major", "minor" (natural), "dorian", "mixolydian", "pentatonic" (major), "minorPentatonic";
    // nothing for an unknown name.
    static std::optional<Scale> Named(const std::string& name);
    explicit Scale(std::vector<int> steps) : steps_(std::move(steps)) {}

    // Semitones above the root of a one-based degree; degrees past the scale's length continue
    // in the octaves above (degree 8 of a seven-note scale is the octave), degree 0 and below go down.
    int Semitones(int degree) const;
    int size() const { return static_cast<int>(steps_.size()); }

private:
    std::vector<int> steps_;
};

// The scale degree of a chord's root, from a Roman numeral "I" to "VII" (either case, an optional
// trailing "7" or "m" is ignored: the chord's notes come from the scale); nothing otherwise.
std::optional<int> ParseChordNumeral(const std::string& numeral);

}  // namespace ew::soundgen
