#pragma once
// A loopable music track from a recipe: a tempo, a key and a chord per bar, and parts that play
// one-bar patterns on a patch, mixed with an echo into one seamless loop.
//
//   {"name": "BGM_Home", "labels": ["BGM"], "bpm": 104, "key": "C4", "scale": "major", "bars": 8,
//    "chords": ["I", "vi", "IV", "V"], "echo": {"beats": 0.75, "feedback": 0.35},
//    "parts": [{"patch": "pluck", "mode": "chord", "octave": 0, "gain": 0.3, "echo": 0.4,
//               "bars": ["1 3 5 3 8 5 3 5 1 3 5 3 8 5 3 5"]}]}
//
// Pattern steps (16 to a bar unless a part says "steps"), separated by spaces:
//   .      rest                      -      hold the note before (also across bars)
//   5 b3 #4 8' 1,  scale degree with sharp/flat and octave marks (' up, , down)
//   1+3+5  several notes at once     5! 5?  loud, soft
//   x X o  a hit (drums) at the patch's note: normal, loud, soft
// In "chord" mode degrees count from the root of the bar's chord ("I".."VII"; a chord entry with
// two numerals splits the bar), in "scale" mode from the key, in "hit" mode only hits are allowed.
// A bar entry that names a pattern of the shared library stands for that pattern; "" is a silent bar.
#include <map>
#include <string>
#include <vector>

#include "soundgen/Echo.h"
#include "soundgen/NoteRenderer.h"
#include "soundgen/Patch.h"
#include "soundgen/RecipeReader.h"

namespace ew::soundgen {

using PatternLibrary = std::map<std::string, std::string>;

class MusicTrack {
public:
    static MusicTrack Read(const RecipeReader& recipe, const PatchLibrary& patches,
                           const PatternLibrary& patterns);

    const std::string& name() const { return name_; }
    const std::vector<std::string>& labels() const { return labels_; }
    double loopSeconds() const;
    // Every note of the loop, by part, in time order within each part.
    const std::vector<std::vector<NoteEvent>>& notes() const { return notes_; }

    // One loop, normalised; what rings past the loop's end (releases, echoes) is folded onto its
    // start, so that played back to back the loop joins without a seam.
    std::vector<float> Render(int sampleRate = kSampleRate) const;

private:
    struct Part {
        Patch patch;
        double gain = 1;
        double echoSend = 0;
    };

    std::string name_;
    std::vector<std::string> labels_;
    double bpm_ = 120;
    int beatsPerBar_ = 4;
    int bars_ = 8;
    Echo echo_;
    std::vector<Part> parts_;
    std::vector<std::vector<NoteEvent>> notes_;
};

}  // namespace ew::soundgen
