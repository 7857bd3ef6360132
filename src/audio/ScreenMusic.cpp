/*
 * Binds the screen's three scene fields to the component and, in Start, hands the whole component
 * to the audio manager of its world.
 */
#include "audio/ScreenMusic.h"

namespace ew {

void ScreenMusic::DescribeFields(FieldList<ScreenMusic>& f) {
    using BGMType = AudioManager::BGMType;
    f.Enum("bgmType", &ScreenMusic::bgmType,
           {{"Classic", BGMType::Classic},
            {"Option", BGMType::Option},
            {"Cloak", BGMType::Cloak},
            {"VsLobby", BGMType::VsLobby},
            {"VsBattle", BGMType::VsBattle}})
        .Field("bgmName", &ScreenMusic::bgmName)
        .Field("volume", &ScreenMusic::volume);
}

void ScreenMusic::Start() {
    // With no manager in this world no request is made and the screen opens without a track.
    if (AudioManager* audio = AudioManager::Instance(world())) audio->PlayScreenBGM(*this);
}

}  // namespace ew
