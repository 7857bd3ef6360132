/*
 * Registers the audio components and the decoders for two asset kinds, both giving AudioClip, and
 * turns a catalogue handle into the kind of shared pointer that the mixer's voices hold.
 */
#include "platform/audio/AudioRegistration.h"

#include <span>
#include <string>

#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioDecoding.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

namespace {

std::string ClipNameFromKey(const std::string& key) {
    const auto slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

}  // namespace

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

void RegisterAudioAssetKinds(AssetCatalogue& catalogue) {
    catalogue.kinds().Add<AudioClip>("wav", [](AssetBytes bytes, const std::string& key) {
        return std::make_shared<AudioClip>(DecodeWav(bytes, ClipNameFromKey(key)));
    });
    catalogue.kinds().Add<AudioClip>("ogg", [](AssetBytes bytes, const std::string& key) {
        return std::make_shared<AudioClip>(DecodeOggVorbis(bytes, ClipNameFromKey(key)));
    });
}

std::shared_ptr<const AudioClip> ShareClip(const AssetHandle<AudioClip>& handle) {
    if (!handle) return nullptr;
    // The returned pointer uses the aliasing constructor: it points at the clip but shares
    // ownership of this heap copy of the handle. The copy, and with it the hold on the asset, goes
    // when the last shared pointer does.
    auto holder = std::make_shared<const AssetHandle<AudioClip>>(handle);
    return std::shared_ptr<const AudioClip>(holder, holder->Get());
}

}  // namespace ew
