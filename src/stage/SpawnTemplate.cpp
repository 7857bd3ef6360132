/*
 * Load keeps an asset request, and Spawn either uses its result at once or hangs the work on its
 * completion. Both ways run the same callback, so the checks on template and parent are made at
 * the moment of copying.
 */
#include "stage/SpawnTemplate.h"

#include <utility>

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew {

void SpawnTemplate::Load(World& world, const AssetRef& key) {
    if (key.empty()) return;
    if (auto* catalogue = world.GetSystem<AssetCatalogue>()) request_ = catalogue->LoadAsset<Prefab>(key.key);
}

void SpawnTemplate::Spawn(World& world, const Vec3& position, const Quat& rotation, const Handle<GameObject>& parent,
                          std::function<void(GameObject&)> then) const {
    // Load leaves no valid request for an empty key or without a catalogue, and then there is
    // nothing to wait for.
    if (!request_.Valid()) return;
    // Held by the callback, so that a copy asked for just before its asker goes is still made.
    auto make = [&world, position, rotation, parent, then = std::move(then)](const AssetRequest<Prefab>& r) {
        const AssetHandle<Prefab> templ = r.result();
        // The parent is resolved here because it may have gone while the template loaded. A null
        // parent means no copy at all, unlike in StageObjects::Spawn, which then uses the scene
        // root.
        GameObject* under = parent.Get();
        if (!templ || templ->empty() || !under) return;
        GameObject& copy = world.Instantiate(*templ, position, rotation, &under->transform());
        if (then) then(copy);
    };
    if (request_.IsDone())
        make(request_);
    else
        request_.Completed(std::move(make));
}

}  // namespace ew
