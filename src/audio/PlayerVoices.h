#pragma once
// The voice clips of the current walker, by clip name, with their source volume. The loader owns
// them (it fills them from the walker's voice set); the audio manager looks voice names up here.
#include <map>
#include <string>
#include "platform/assets/AssetHandle.h"
#include "platform/audio/AudioClip.h"

namespace ew {

using VoiceClipMap = std::map<std::string, AssetHandle<AudioClip>>;

// Implemented by the component that holds the current walker's voices (the loader).
class PlayerVoices {
public:
    virtual ~PlayerVoices() = default;
    virtual const VoiceClipMap& PlayerVoiceClips() const = 0;
    virtual float PlayerVoiceVolume() const = 0;
};

}  // namespace ew
