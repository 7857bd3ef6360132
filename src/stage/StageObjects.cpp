/*
 * Small helpers without state of their own, shared by the stage objects. Spawn is handed the stage
 * by its caller instead of finding it, so a caller can look it up once with Find and keep it.
 */
#include "stage/StageObjects.h"

#include "foundation/LayerNames.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ew::StageObjects {

GameObject* Find(World& world) {
    return world.FindWithTag(Tag::Stage);
}

bool OnStageLayer(const GameObject& object) {
    return object.layer() == object.world().layers().IndexOf(LayerName::Stage);
}

bool IsCharacterBody(std::string_view tag) {
    return tag == Tag::PlayerBody || tag == Tag::EnemyBody || tag == Tag::EnemyMoveBody;
}

GameObject* Spawn(World& world, const PrefabTemplate& templ, const Vec3& position, const Quat& rotation,
                  GameObject* stage) {
    const Prefab* prefab = templ.Get();
    // An empty prefab has nothing to copy and is treated like one that is not loaded, so callers
    // must check the result for null.
    if (!prefab || prefab->empty()) return nullptr;
    return &world.Instantiate(*prefab, position, rotation, stage ? &stage->transform() : nullptr);
}

}  // namespace ew::StageObjects
