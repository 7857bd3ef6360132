#pragma once
// Makes the physics components available to scene files: Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider and MeshCollider, under those names.
#include "platform/core/ComponentRegistry.h"

namespace ew {

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace ew
