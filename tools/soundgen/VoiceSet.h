#pragma once
// A character's voice set: the same named lines spoken in one voice, read from a recipe whose
// shared "lines" give every set its texts and whose sets may replace some of them:
//
//   {"lines": {"walk_1": "La la la.", "die_1": "Aaah!"},
//    "sets": [{"label": "M_01", "voice": "en+m1", "pitch": 40, "speed": 165, "lines": {"die_1": "Ow!"}}]}
#include <string>
#include <utility>
#include <vector>

#include "soundgen/NoteRenderer.h"
#include "soundgen/RecipeReader.h"
#include "soundgen/SpeechSynth.h"

namespace ew::soundgen {

class VoiceSet {
public:
    struct Line {
        std::string name;
        std::string text;
    };

    // Every set of the recipe, in file order.
    static std::vector<VoiceSet> ReadAll(const RecipeReader& recipe);

    const std::string& label() const { return label_; }
    const SpeechVoice& voice() const { return voice_; }
    const std::vector<Line>& lines() const { return lines_; }

private:
    std::string label_;
    SpeechVoice voice_;
    std::vector<Line> lines_;
};

// Speech as it comes from the synthesiser made into a clip: resampled to the clip rate, the
// silence around it trimmed (a little kept so consonants are not cut), both ends faded and the
// peak normalised. Throws std::runtime_error naming the clip when there is no sound.
std::vector<float> CleanSpeech(const MonoSound& speech, const std::string& name,
                               int sampleRate = kSampleRate);

}  // namespace ew::soundgen
