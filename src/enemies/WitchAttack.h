#pragma once
// The witch's spell: homes in on the walker's body (found by its tag when the spell starts). Each
// physics step while the target exists its velocity becomes (velocity + (target - position) ×
// m_speed) × m_attenuation and it moves by it; with the target gone it stops and waits. On its
// first contact with a body on the layer "Stage" or "Player" it bursts: effectBurst appears where
// it is, under the spell's parent, for 1 s, and the spell is removed. What it does to the walker
// is the walker's own rule, by the spell's tag.
//
// It moves on its rigid body's velocity (a dynamic body without gravity, swept continuously), so
// that walls stop it and report the contact; without a body it moves its transform.
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

class WitchAttack : public Component {
public:
    // NOLINTBEGIN(readability-identifier-naming): the design's field names
    Handle<GameObject> m_target;
    float m_speed = 5;           // stage data: pull towards the target
    float m_attenuation = 0.3f;  // stage data: share of the velocity kept each step
    Vec3 m_velocity{0, 0, 0};
    // NOLINTEND(readability-identifier-naming)
    Handle<GameObject> parentObj;
    AssetRef effectBurst;  // stage data

    static void DescribeFields(FieldList<WitchAttack>& f) {
        f.Field("m_speed", &WitchAttack::m_speed)
            .Field("m_attenuation", &WitchAttack::m_attenuation)
            .Field("m_velocity", &WitchAttack::m_velocity)
            .Field("effectBurst", &WitchAttack::effectBurst);
    }

    void Burst();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    static constexpr double kBurstSeconds = 1;

private:
    Handle<Rigidbody> body_;
    PrefabTemplate burstTemplate_;
    bool burstDone_ = false;
};

}  // namespace ew
