#pragma once
// The menus' sound effects, played through the audio manager by clip name without delay.
#include <string>

#include "audio/AudioManager.h"
#include "platform/core/World.h"

namespace ew {

inline void PlayMenuSE(World& world, const std::string& seName, float volume) {
    if (AudioManager* audio = AudioManager::Instance(world)) audio->PlaySE(seName, volume, 0);
}

}  // namespace ew
