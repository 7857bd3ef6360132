#pragma once
// Renders one note of a patch and adds it into a sample buffer: the synthesiser's voice.
#include <cstdint>
#include <vector>

#include "soundgen/Patch.h"

namespace ew::soundgen {

inline constexpr int kSampleRate = 22050;

struct NoteEvent {
    double start = 0;        // seconds into the buffer
    double length = 0;       // written length in seconds; the release follows it
    double midi = 60;        // pitch, fractional for detuned notes
    double velocity = 1;     // linear amplitude
    std::uint32_t seed = 1;  // noise of this note
};

// Seconds from the note's start until it is silent (its gated length plus the release).
double NoteDuration(const Patch& patch, const NoteEvent& note);
// Adds the note into out; what would fall past the buffer's end is left out.
void RenderNote(const Patch& patch, const NoteEvent& note, std::vector<float>& out,
                int sampleRate = kSampleRate);

}  // namespace ew::soundgen
