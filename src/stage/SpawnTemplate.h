#pragma once
// A template (a prefab asset) that a stage object spawns copies of. It is loaded when the object
// starts, so a copy asked for later is made at once; one asked for before the load has completed
// is made in the frame it completes (if its parent still exists then). A template that fails to
// load spawns nothing; the catalogue has logged why.
#include <functional>

#include "platform/assets/AssetRequest.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneFile.h"

namespace ew {

class GameObject;
class World;

class SpawnTemplate {
public:
    // Starts loading the template of key (an empty key loads nothing).
    void Load(World& world, const AssetRef& key);
    // A copy at the world position and rotation under parent; then() gets it once it is made.
    void Spawn(World& world, const Vec3& position, const Quat& rotation, const Handle<GameObject>& parent,
               std::function<void(GameObject&)> then = {}) const;

private:
    AssetRequest<Prefab> request_;
};

}  // namespace ew
