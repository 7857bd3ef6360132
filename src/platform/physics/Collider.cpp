/*
 * Enters a collider in the physics world while it is enabled and takes it out on disable; without
 * a PhysicsWorld system both hooks do nothing.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace ew {

btScalar ShapeMargin(btScalar smallestHalfExtent) {
    // Half extent 0.5 gives Bullet's 0.04; 0.05 gives 0.01.
    return std::min<btScalar>(CONVEX_DISTANCE_MARGIN, std::max<btScalar>(smallestHalfExtent * 0.2f, 0.0001f));
}

Rigidbody* Collider::attachedRigidbody() const {
    return entry_ && entry_->body ? entry_->body->rigidbody : nullptr;
}

void Collider::OnEnable() {
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Register(*this);
}

void Collider::OnDisable() {
    if (auto* physics = world().GetSystem<PhysicsWorld>()) physics->Unregister(*this);
}

}  // namespace ew
