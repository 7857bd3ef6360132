/*
 * Counts itself with the mixer while enabled; counted_ records that the mixer was there, so each
 * removal matches an earlier addition.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"

namespace ew {

void AudioListener::OnEnable() {
    if (AudioMixer* mixer = world().GetSystem<AudioMixer>()) {
        mixer->AddListener();
        counted_ = true;
    }
}

void AudioListener::OnDisable() {
    if (!counted_) return;
    counted_ = false;
    if (AudioMixer* mixer = world().GetSystem<AudioMixer>()) mixer->RemoveListener();
}

}  // namespace ew
