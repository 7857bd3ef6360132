#pragma once
// What the stage objects that spawn and judge share: the stage object (the root tagged "Stage",
// parent of what they spawn), the stage layer, the character tags, and spawning a template there.
#include <string_view>

#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Math.h"

namespace ew {

class GameObject;
class World;

namespace StageObjects {

// The object tagged "Stage"; nullptr when there is none.
GameObject* Find(World& world);
// Whether the object lies on the layer named "Stage".
bool OnStageLayer(const GameObject& object);
// "PlayerBody", "EnemyBody" or "EnemyMoveBody".
bool IsCharacterBody(std::string_view tag);
// A copy of the template at a world position and rotation under the stage object (the scene root
// without one); nullptr when the template is not loaded.
GameObject* Spawn(World& world, const PrefabTemplate& templ, const Vec3& position, const Quat& rotation,
                  GameObject* stage);

}  // namespace StageObjects

}  // namespace ew
