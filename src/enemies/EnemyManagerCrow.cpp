/*
 * Flies by a countdown instead of a sighting: the span set in Start runs down in each living step,
 * and a copy of the template taken there is dropped before Fly is called.
 */
#include "enemies/EnemyManagerCrow.h"

#include "platform/core/Transform.h"

namespace ew {

void EnemyManagerCrow::DescribeFields(FieldList<EnemyManagerCrow>& f) {
    DescribeFlyerFields(f);
    f.Field("attackSpan", &EnemyManagerCrow::attackSpan)
        .Field("attackTimeLeft", &EnemyManagerCrow::attackTimeLeft)
        .Field("attackEffect", &EnemyManagerCrow::attackEffect);
}

bool EnemyManagerCrow::DiesBy(std::string_view tag, ContactKind) const {
    return EnemyBase::EnemyDie(tag) || EnemyBase::EnemyDieWeapon(tag);
}

void EnemyManagerCrow::Start() {
    Flyer::Start();
    attackTimeLeft = attackSpan;
    drop_.Take(world(), attackEffect);
}

void EnemyManagerCrow::FixedUpdate() {
    if (ReplaceByRagdoll()) return;
    Hover();
    attackTimeLeft -= StepSeconds();
    if (RunOut(attackTimeLeft)) {
        Attack();
        // Restarts even if the template was not loaded and Spawn left nothing: that drop is
        // skipped.
        attackTimeLeft = attackSpan;
    }
    if (_canMove) Fly(_moveDirection);
}

void EnemyManagerCrow::Attack() {
    Spawn(drop_.Get(), transform().position(), Quat(1, 0, 0, 0));
}

}  // namespace ew
