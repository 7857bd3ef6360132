#pragma once
// The walker's choice of a voice line of one kind: among the clip names of its voice map that
// contain the kind's word ("walk", "lifting", "die", "run", "clear"), one picked uniformly.
//
//   std::optional<std::string> line = PickVoice(voices.PlayerVoiceClips(), Voice::VoiceInitial::die, random);
//   if (line) audio->PlayVOICE(*line, voices.PlayerVoiceVolume(), 0);
//
// Nothing is chosen (nullopt) while the map holds no clip of the kind, e.g. while the set loads.
#include <optional>
#include <string>

#include "audio/PlayerVoices.h"
#include "audio/Voice.h"

namespace ew {

class RandomSource;

// Walks the map in its order, keeps the names containing the kind's word (a plain substring test)
// and draws one index in [0, count) from random.
std::optional<std::string> PickVoice(const VoiceClipMap& voices, Voice::VoiceInitial initial,
                                     RandomSource& random);

}  // namespace ew
