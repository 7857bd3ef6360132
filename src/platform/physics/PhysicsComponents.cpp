/*
 * Registers six component types, Blast among them, each under a fixed string. Scene files refer to
 * components by these strings, so changing one breaks the scenes that use it, even if the class
 * keeps its name.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/Blast.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ew {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<Blast>("Blast");
}

}  // namespace ew
