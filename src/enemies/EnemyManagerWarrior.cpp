/*
 * Supplies the shooter's timing and throw: Rhythm counts down to Attack, and the inherited shot
 * sequence calls Launch once the wind-up is over.
 */
#include "enemies/EnemyManagerWarrior.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void EnemyManagerWarrior::DescribeFields(FieldList<EnemyManagerWarrior>& f) {
    DescribeShooterFields(f);
    f.Field("hammerPos", &EnemyManagerWarrior::hammerPos);
}

void EnemyManagerWarrior::Rhythm() {
    timeleft -= StepSeconds();
    if (!RunOut(timeleft)) return;
    Attack();
    timeleft = kShotSpan;
}

void EnemyManagerWarrior::Launch(GameObject& projectile, Rigidbody* body) {
    if (!body) return;
    const Vec3 at = projectile.transform().position() + Vec3(0, kLeverHeight, 0);
    // Facing left with a power of 12, the impulse is (-12, 12, 0).
    body->AddForceAtPosition(Vec3(Sign(), 1, 0) * _addPower, at, ForceMode::Impulse);
}

}  // namespace ew
