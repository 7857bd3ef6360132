#include "audio/GameAudioComponents.h"

#include "audio/AudioManager.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterGameAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioManager>("AudioManager");
}

}  // namespace ew
