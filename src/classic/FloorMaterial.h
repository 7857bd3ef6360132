#pragma once
// The floor material of a stage: set on the renderers of a "Floor" object, its own and those of
// the model it shows through a ModelInstance. The Classic loader and the versus battle use it.
#include "platform/render/Material.h"

namespace ew {

class GameObject;

void ApplyFloorMaterial(GameObject& floor, const MaterialPtr& material);

}  // namespace ew
