/*
 * Moves a flyer in two independent ways: Hover writes the height straight to the transform, while
 * Fly sets the horizontal speed on the body and keeps its y and z. Awake records the height and
 * direction they start from.
 */
#include "enemies/Flyer.h"

#include <cmath>
#include <numbers>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void Flyer::Awake() {
    EnemyKind::Awake();
    _moveDirection = transform().forward().x <= 0 ? MOVE::LEFT : MOVE::RIGHT;
    centerPos = transform().position().y;
}

void Flyer::Hover() {
    const double t = world().time().time();
    const double phase = 2 * std::numbers::pi * t / static_cast<double>(roundTime.seconds);
    Vec3 p = transform().position();
    // Computed from centerPos each time, so no error builds up: with a 2 s period and height 0.5,
    // t = 0.5 s gives sin(π/2) = 1 and y = centerPos + 0.5.
    p.y = centerPos + static_cast<float>(std::sin(phase)) * roundHeight;
    transform().SetPosition(p);
}

void Flyer::Fly(MOVE direction) {
    if (direction != MOVE::LEFT && direction != MOVE::RIGHT) return;
    const float sign = direction == MOVE::LEFT ? -1.0f : 1.0f;
    Face(sign * 90.0f);
    if (Rigidbody* body = _rbody.Get()) {
        const Vec3 v = body->velocity();
        body->SetVelocity({sign * _moveSpeed, v.y, v.z});
    }
    SetBool(FlightFlag(), true);
    PhysicsWorld* physics = Physics();
    if (!physics) return;
    const Vec3 start = EnemyBase::RayRePositioning(transform().position());
    // Probes after Face, so that forward is the way it flies.
    if (EnemyBase::ExistsBlock(*physics, start, start + transform().forward() * kProbeDistance, stageLayer))
        _moveDirection = direction == MOVE::LEFT ? MOVE::RIGHT : MOVE::LEFT;
}

}  // namespace ew
