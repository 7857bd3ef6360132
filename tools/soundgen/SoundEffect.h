#pragma once
// A short sound effect from a recipe: layers of notes on patches, with an optional echo.
//
//   {"name": "SE_Coins", "labels": ["SE"], "echo": {"delay": 0.09, "feedback": 0.3, "send": 0.3},
//    "layers": [{"patch": "blip", "gain": 0.7,
//                "notes": [{"note": "B5", "at": 0, "length": 0.06}, {"note": "E6", "at": 0.06, "length":
//                0.2}], "repeat": {"count": 3, "every": 0.05, "transpose": 2, "fade": 0.7}}]}
//
// A note without "note" plays the patch's own note; "repeat" plays the layer's notes again
// `count` times in all, each pass later, higher and quieter by the given amounts.
#include <string>
#include <vector>

#include "soundgen/Echo.h"
#include "soundgen/NoteRenderer.h"
#include "soundgen/Patch.h"
#include "soundgen/RecipeReader.h"

namespace ew::soundgen {

class SoundEffect {
public:
    static SoundEffect Read(const RecipeReader& recipe, const PatchLibrary& patches);

    const std::string& name() const { return name_; }
    const std::vector<std::string>& labels() const { return labels_; }

    // The effect from its first note to where it has faded out, normalised.
    std::vector<float> Render(int sampleRate = kSampleRate) const;

private:
    struct Layer {
        Patch patch;
        double gain = 1;
        std::vector<NoteEvent> notes;
    };

    std::string name_;
    std::vector<std::string> labels_;
    Echo echo_;
    double echoSend_ = 0;
    std::vector<Layer> layers_;
};

}  // namespace ew::soundgen
