/*
 * Builds the voice set for a type and fills its clip map from an asset label. Create only picks
 * the class, whose constructor fixes the type; Load then uses that type's name as the label. One
 * map is shared by the set, the caller and the completion callback, so the clips entered later
 * appear to all three.
 */
#include "audio/VoiceFactory.h"

#include <stdexcept>
#include <string>

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"

namespace ew {

std::unique_ptr<VoiceFactory> VoiceFactory::Create(Voice::VoiceType type) {
    using T = Voice::VoiceType;
    switch (type) {
        case T::M_01:
            return std::make_unique<VoiceM01>();
        case T::M_02:
            return std::make_unique<VoiceM02>();
        case T::M_03:
            return std::make_unique<VoiceM03>();
        case T::M_04:
            return std::make_unique<VoiceM04>();
        case T::M_05:
            return std::make_unique<VoiceM05>();
        case T::M_06:
            return std::make_unique<VoiceM06>();
        case T::F_01:
            return std::make_unique<VoiceF01>();
        case T::F_02:
            return std::make_unique<VoiceF02>();
        case T::F_03:
            return std::make_unique<VoiceF03>();
        case T::F_04:
            return std::make_unique<VoiceF04>();
    }
    // A model's voiceType outside the ten is a fault of its data.
    throw std::invalid_argument("type: " + std::to_string(static_cast<int>(type)) + " is not a voice type");
}

// Each call makes a new map instead of clearing the last one, so holders of an earlier map keep
// its clips and can tell the loads apart by pointer.
std::shared_ptr<const VoiceClipMap> VoiceFactory::LabelledSet::Load(World& world, LoadedCallback loaded) {
    auto clips = std::make_shared<VoiceClipMap>();
    voiceDic_ = clips;
    if (auto* catalogue = world.GetSystem<AssetCatalogue>()) {
        // The callback owns the map, not this set: the set may be gone before the load completes.
        catalogue->LoadAssetsByLabel<AudioClip>(std::string(Voice::Name(type_)))
            .Completed([clips, loaded = std::move(loaded)](const LabelRequest<AudioClip>& request) {
                // Clips are keyed by name, so of two with the same name the later one stays. The
                // map is filled before loaded runs.
                for (const AssetHandle<AudioClip>& clip : request.result()) (*clips)[clip->name()] = clip;
                if (loaded) loaded(clips);
            });
    }
    return clips;
}

}  // namespace ew
