/*
 * Drives a block by setting its sideways velocity in each physics step and then probing for a
 * wall; the direction is what one step hands to the next.
 */
#include "stage/moveBlock2.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "stage/MoverConst.h"

namespace ew {

void moveBlock2::DescribeFields(FieldList<moveBlock2>& f) {
    using D = MOVE_DIR;
    f.Field("stageLayer", &moveBlock2::stageLayer)
        .Enum("moveDirection", &moveBlock2::moveDirection, {{"LEFT", D::LEFT}, {"RIGHT", D::RIGHT}});
}

void moveBlock2::Start() {
    rbody = gameObject().GetComponent<Rigidbody>();
    moveSpeed = MoverConst::MOVE_BLOCK2_SPEED;
}

void moveBlock2::FixedUpdate() {
    Rigidbody* body = rbody.Get();
    auto* physics = world().GetSystem<PhysicsWorld>();
    if (!body || !physics) return;
    const Vec3 v = body->velocity();
    // 1., 2.
    const bool right = moveDirection == MOVE_DIR::RIGHT;
    const float sign = right ? 1.0f : -1.0f;
    // Velocity runs along x while the probe below follows the block's forward axis, so the probe
    // looks ahead only when the block is placed with its forward axis along positive x.
    body->SetVelocity({sign * moveSpeed, v.y, v.z});
    // 3.
    const Vec3 from = transform().position();
    const Vec3 to = from + transform().forward() * (sign * MoverConst::MOVE_BLOCK2_PROBE);
    if (physics->Linecast(from, to, stageLayer)) moveDirection = right ? MOVE_DIR::LEFT : MOVE_DIR::RIGHT;
}

}  // namespace ew
