#include "platform/physics/Blast.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void Blast::SetOff() {
    if (armed_ || pushed_) return;
    armed_ = true;
    // Whole fixed steps, rounded, so that the push falls on the same step whatever the frame times.
    stepsLeft_ = std::max<std::int64_t>(0, std::llround(delay / world().time().fixedDeltaTime()));
}

void Blast::Start() {
    if (setOffOnStart) SetOff();
}

void Blast::FixedUpdate() {
    if (!armed_) return;
    // The push falls on the step that completes the delay (the first one for no delay).
    if (--stepsLeft_ > 0) return;
    armed_ = false;
    pushed_ = true;
    Push();
}

void Blast::Push() {
    auto* physics = world().GetSystem<PhysicsWorld>();
    if (!physics || radius <= 0) return;
    const Vec3 center = transform().position();
    const Vec3 source = center - Vec3(0, upwardLift, 0);
    std::vector<Rigidbody*> bodies;
    for (Collider* collider : physics->OverlapSphere(center, radius, mask)) {
        Rigidbody* body = collider->attachedRigidbody();
        if (!body || body->isKinematic || std::find(bodies.begin(), bodies.end(), body) != bodies.end())
            continue;
        bodies.push_back(body);
    }
    for (Rigidbody* body : bodies) {
        const Vec3 at = body->transform().position();
        const float falloff = std::clamp(1.0f - glm::length(at - center) / radius, 0.0f, 1.0f);
        Vec3 away = at - source;
        away = glm::length(away) > 1e-5f ? glm::normalize(away) : Vec3(0, 1, 0);
        body->AddForce(away * (force * falloff), ForceMode::Impulse);
        body->WakeUp();
    }
    pushedBodies_ = static_cast<int>(bodies.size());
}

}  // namespace ew
