/*
 * Chases the target with a damped pull and ends in a burst. Awake and Start collect the body,
 * target, parent and burst template; FixedUpdate then carries m_velocity from step to step, and
 * OnCollisionEnter leads to Burst.
 */
#include "enemies/WitchAttack.h"

#include "foundation/LayerNames.h"
#include "foundation/Tags.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace ew {

void WitchAttack::Awake() {
    body_ = gameObject().GetComponent<Rigidbody>();
}

void WitchAttack::Start() {
    m_target = world().FindWithTag(Tag::PlayerBody);
    if (Transform* parent = transform().parent()) parentObj = &parent->gameObject();
    burstTemplate_.Take(world(), effectBurst);
}

void WitchAttack::FixedUpdate() {
    const GameObject* target = m_target.Get();
    if (!target) {
        m_velocity = Vec3(0);
    } else {
        const Vec3 toTarget = target->transform().position() - transform().position();
        // From rest, 2 units away with speed 5 and attenuation 0.3: (0 + 2 × 5) × 0.3 = 3, then at
        // the same distance (3 + 10) × 0.3 = 3.9. It works per step, so another step length
        // changes the chase.
        m_velocity = (m_velocity + toTarget * m_speed) * m_attenuation;
    }
    if (Rigidbody* body = body_.Get())
        body->SetVelocity(m_velocity);
    else
        transform().SetPosition(transform().position() + m_velocity * world().time().fixedDeltaTime());
}

void WitchAttack::OnCollisionEnter(const Collision& collision) {
    // Several contacts can arrive before the spell is gone; the flag lets only the first burst.
    if (burstDone_ || !collision.gameObject) return;
    const LayerTable& layers = world().layers();
    const int layer = collision.gameObject->layer();
    if (layer == layers.IndexOf(LayerName::Stage) || layer == layers.IndexOf(LayerName::Player)) Burst();
}

void WitchAttack::Burst() {
    burstDone_ = true;
    if (const Prefab* prefab = burstTemplate_.Get()) {
        GameObject* parent = parentObj.Get();
        GameObject& effect = world().Instantiate(*prefab, transform().position(), Quat(1, 0, 0, 0),
                                                 parent ? &parent->transform() : nullptr);
        world().Destroy(effect, kBurstSeconds);
    }
    world().Destroy(gameObject());
}

}  // namespace ew
