/*
 * Ties the two audio component classes to fixed text names; RegisterClassicComponents calls this
 * as part of its own list.
 */
#include "audio/GameAudioComponents.h"

#include "audio/AudioManager.h"
#include "audio/ScreenMusic.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterGameAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioManager>("AudioManager");
    registry.Register<ScreenMusic>("ScreenMusic");
}

}  // namespace ew
