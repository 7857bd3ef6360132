#pragma once
// A template that an object spawns by its asset key, held loaded as long as the holder lives. When
// the key is loaded already (a template of the stage or prefab the object came with, or by an
// earlier request) it is there at once and the object can spawn it in the very step it needs it;
// otherwise it is requested and there from the frame the request completes (a failure is logged).
#include <memory>

#include "platform/assets/AssetHandle.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneFile.h"

namespace ew {

class World;

class PrefabTemplate {
public:
    // An empty key, or a world without a catalogue, holds nothing.
    void Take(World& world, const AssetRef& ref);
    // nullptr until the template has loaded.
    const Prefab* Get() const { return held_ ? held_->Get() : nullptr; }

private:
    // Shared with a request in flight, which fills it if the holder still exists.
    std::shared_ptr<AssetHandle<Prefab>> held_;
};

}  // namespace ew
