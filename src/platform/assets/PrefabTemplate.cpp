/*
 * Fetches a prefab from the catalogue by key, at once if it is loaded and otherwise by a request
 * that fills the shared slot later.
 */
#include "platform/assets/PrefabTemplate.h"

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"

namespace ew {

void PrefabTemplate::Take(World& world, const AssetRef& ref) {
    // Dropping the old slot first keeps an earlier request from filling the new one.
    held_.reset();
    auto* catalogue = world.GetSystem<AssetCatalogue>();
    if (ref.empty() || !catalogue) return;
    held_ = std::make_shared<AssetHandle<Prefab>>(catalogue->Loaded<Prefab>(ref.key));
    if (*held_) return;
    catalogue->LoadAsset<Prefab>(ref.key).Completed(
        [&world, slot = std::weak_ptr<AssetHandle<Prefab>>(held_)](const AssetRequest<Prefab>& request) {
            if (!request.Succeeded()) {
                world.Log(request.error());
                return;
            }
            if (auto held = slot.lock()) *held = request.result();
        });
}

}  // namespace ew
