#pragma once
// The music of a screen, as its scene gives it: the track's clip set (by BGMType), its clip name
// and its source volume. When the screen opens it hands them to the audio manager, which starts
// the track once that clip set has loaded (at once when it already has).
#include <string>

#include "audio/AudioManager.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class ScreenMusic : public Component {
public:
    AudioManager::BGMType bgmType = AudioManager::BGMType::Classic;
    std::string bgmName;
    float volume = 1;

    static void DescribeFields(FieldList<ScreenMusic>& f);

    void Start() override;
};

}  // namespace ew
