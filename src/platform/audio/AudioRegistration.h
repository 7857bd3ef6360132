#pragma once
// Wiring the audio module into a World: its component types and its asset kinds.
#include <memory>

#include "platform/assets/AssetHandle.h"
#include "platform/audio/AudioClip.h"

namespace ew {

class AssetCatalogue;
class ComponentRegistry;

// "AudioSource" and "AudioListener".
void RegisterAudioComponents(ComponentRegistry& registry);
// Kinds "wav" and "ogg", both producing AudioClip at the file's own rate and sample format (the
// mixer resamples as it plays); a clip is named after the last part of its key ("Sound/Pop" gives "Pop").
void RegisterAudioAssetKinds(AssetCatalogue& catalogue);
// A loaded clip as AudioSource takes it; the shared pointer keeps the catalogue's asset held.
std::shared_ptr<const AudioClip> ShareClip(const AssetHandle<AudioClip>& handle);

}  // namespace ew
