#include "audio/GameAudioComponents.h"

#include "audio/AudioManager.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterGameAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioManager>("AudioManager");
}

void ResetGameAudioClassWideFields() {
    AudioManager::instance = nullptr;
}

}  // namespace ew
