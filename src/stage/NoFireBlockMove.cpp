/*
 * Drives a block back and forth along one axis, turning it round when a line cast ahead meets the
 * stage layer. Start picks the axis, and each physics step sets the velocity for the current
 * direction, then probes that way and stores the direction for the next step.
 */
#include "stage/NoFireBlockMove.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void NoFireBlockMove::DescribeFields(FieldList<NoFireBlockMove>& f) {
    using D = MOVE_DIR;
    f.Field("moveConfig", &NoFireBlockMove::moveConfig)
        .Field("stageLayer", &NoFireBlockMove::stageLayer)
        .Enum("moveDirection", &NoFireBlockMove::moveDirection,
              {{"LEFT", D::LEFT}, {"RIGHT", D::RIGHT}, {"UP", D::UP}, {"DOWN", D::DOWN}});
}

void NoFireBlockMove::Start() {
    // 1.
    rbody = gameObject().GetComponent<Rigidbody>();
    // Replaces any moveDirection read from the stage data: 1 starts to the right, every other
    // value starts downwards.
    moveDirection = moveConfig == 1 ? MOVE_DIR::RIGHT : MOVE_DIR::DOWN;
}

void NoFireBlockMove::FixedUpdate() {
    Rigidbody* body = rbody.Get();
    auto* physics = world().GetSystem<PhysicsWorld>();
    if (!body || !physics) return;
    // 2.
    const Vec3 v = body->velocity();
    // The probe grows with the block, so at twice the scale it reaches twice as far from the
    // centre.
    const Vec3 scale = transform().lossyScale();
    Vec3 probe{0};
    MOVE_DIR turn = moveDirection;
    switch (moveDirection) {
        case MOVE_DIR::LEFT:
            // Only the driven axis is overwritten; the other two keep what physics gave them.
            body->SetVelocity({-moveSpeed, v.y, v.z});
            probe = transform().right() * (-kProbe * scale.x);
            turn = MOVE_DIR::RIGHT;
            break;
        case MOVE_DIR::RIGHT:
            body->SetVelocity({moveSpeed, v.y, v.z});
            probe = transform().right() * (kProbe * scale.x);
            turn = MOVE_DIR::LEFT;
            break;
        case MOVE_DIR::UP:
            body->SetVelocity({v.x, moveSpeed, v.z});
            probe = transform().up() * (kProbe * scale.y);
            turn = MOVE_DIR::DOWN;
            break;
        case MOVE_DIR::DOWN:
            body->SetVelocity({v.x, -moveSpeed, v.z});
            probe = transform().up() * (-kProbe * scale.y);
            turn = MOVE_DIR::UP;
            break;
    }
    // 3.
    const Vec3 from = transform().position();
    // A turn found here shows in the velocity from the next physics step on.
    if (physics->Linecast(from, from + probe, stageLayer)) moveDirection = turn;
}

}  // namespace ew
