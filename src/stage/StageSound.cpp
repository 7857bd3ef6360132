/*
 * Looks up the audio manager at each call and drops the sound without one.
 */
#include "stage/StageSound.h"

#include "audio/AudioManager.h"

namespace ew {

void PlayStageSE(World& world, const char* clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance(world)) audio->PlaySE(clip, volume, 0);
}

}  // namespace ew
