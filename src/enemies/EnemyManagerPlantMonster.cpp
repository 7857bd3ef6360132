/*
 * Alternates walking with a timed breath. FixedUpdate counts down on the ground and starts Attack
 * as a sequence, which freezes the body, turns the breath on, waits, and then undoes both. Once
 * dead, it returns from each step at once.
 */
#include "enemies/EnemyManagerPlantMonster.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"

namespace ew {

void EnemyManagerPlantMonster::DescribeFields(FieldList<EnemyManagerPlantMonster>& f) {
    DescribeWalkerFields(f);
    f.Field("attackEffect", &EnemyManagerPlantMonster::attackEffect)
        .Field("timeleft", &EnemyManagerPlantMonster::timeleft)
        .Field("_canAttack", &EnemyManagerPlantMonster::_canAttack);
}

bool EnemyManagerPlantMonster::DiesBy(std::string_view tag, ContactKind kind) const {
    return kind == ContactKind::Collision && EnemyBase::EnemyDie(tag);
}

void EnemyManagerPlantMonster::OnDied() {
    SetTrigger("Die");
}

void EnemyManagerPlantMonster::FixedUpdate() {
    if (_isDie) return;
    AddExtraGravity();
    if (Grounded()) {
        timeleft -= StepSeconds();
        if (RunOut(timeleft)) {
            // Restarted as the breath begins, so the 2 s of breathing count towards the next 5: on
            // the ground about 3 s pass between the end of one breath and the next.
            timeleft = kBreathSpan;
            SetBool("Walk Forward", false);
            SetBool("Breath Attack", true);
            StartSequence(Attack());
            return;
        }
    }
    if (_canMove) Move(_moveDirection);
}

Task EnemyManagerPlantMonster::Attack() {
    _canAttack = false;
    FreezeBody();
    Breathe(true);
    co_await Seconds(kBreathSeconds);
    SetBool("Breath Attack", false);
    Breathe(false);
    StandFree();
    _canAttack = true;
}

void EnemyManagerPlantMonster::Breathe(bool on) {
    ParticleSystem* effect = attackEffect.Get();
    // Without an emitter there is no volume to switch either, but the plant still holds still for
    // the breath.
    if (!effect) return;
    if (on)
        effect->Play();
    else
        effect->Stop();
    if (auto* volume = effect->gameObject().GetComponent<CapsuleCollider>()) volume->SetEnabled(on);
}

}  // namespace ew
