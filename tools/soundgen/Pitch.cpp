/*
 * Converts musical notation into numbers: note names into MIDI notes, scale degrees into
 * semitones, chord numerals into degrees, and MIDI notes into hertz. Nothing here keeps state, and
 * text that cannot be read gives an empty optional, so the caller can report it with its place in
 * the recipe.
 */
#include "soundgen/Pitch.h"

#include <cctype>
#include <cmath>

namespace ew::soundgen {

// Twelve semitones double the frequency: 81 gives 880 Hz, 57 gives 220 Hz. Fractions work too,
// which sweeps and vibrato rely on.
double MidiToHz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

std::optional<int> ParseNoteName(const std::string& name) {
    static constexpr int kLetterSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    // "Bb3" takes 11 for B, less 1 for the flat, plus (3 + 1) * 12, which is 58. The accidental
    // may cross the octave: "Cb4" is 59.
    int semitone = kLetterSemitones[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    if (at >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[at] == '-') {
        negative = true;
        ++at;
    }
    // Exactly one digit must be left, so "C10" and "C4x" are refused.
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return std::nullopt;
    const int octave = (name[at] - '0') * (negative ? -1 : 1);
    return (octave + 1) * 12 + semitone;
}

std::optional<Scale> Scale::Named(const std::string& name) {
    if (name == "major") return Scale({0, 2, 4, 5, 7, 9, 11});
    if (name == "minor") return Scale({0, 2, 3, 5, 7, 8, 10});
    if (name == "dorian") return Scale({0, 2, 3, 5, 7, 9, 10});
    if (name == "mixolydian") return Scale({0, 2, 4, 5, 7, 9, 10});
    if (name == "pentatonic") return Scale({0, 2, 4, 7, 9});
    if (name == "minorPentatonic") return Scale({0, 3, 5, 7, 10});
    return std::nullopt;
}

int Scale::Semitones(int degree) const {
    const int n = size();
    // In a major scale degree 8 has index 7, octave 1 and step 0, giving 12; degree 0 has index
    // -1, octave -1 and step 6, giving 11 - 12 = -1. The scale must have at least one step, as n
    // is the divisor.
    const int index = degree - 1;
    // Floor division, so that degrees below 1 land in the octaves below.
    const int octave = index >= 0 ? index / n : -((-index + n - 1) / n);
    const int within = index - octave * n;
    return steps_[static_cast<std::size_t>(within)] + 12 * octave;
}

std::optional<int> ParseChordNumeral(const std::string& numeral) {
    static const char* const kNumerals[7] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    std::string core;
    for (const char c : numeral)
        core.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    while (!core.empty() && (core.back() == '7' || core.back() == 'M')) core.pop_back();
    // Compares the whole remaining text: "vim7" has become "VI" and gives 6, while "IIII" matches
    // nothing.
    for (int i = 0; i < 7; ++i)
        if (core == kNumerals[i]) return i + 1;
    return std::nullopt;
}

}  // namespace ew::soundgen
