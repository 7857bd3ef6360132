/*
 * Gives the standing shooter its firing countdown and the push its projectile gets on release.
 */
#include "enemies/EnemyManagerArcher.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void EnemyManagerArcher::DescribeFields(FieldList<EnemyManagerArcher>& f) {
    DescribeShooterFields(f);
    f.Field("arrowPos", &EnemyManagerArcher::arrowPos).Field("_canAttack", &EnemyManagerArcher::_canAttack);
}

void EnemyManagerArcher::Rhythm() {
    _canAttack = true;
    timeleft -= StepSeconds();
    if (!RunOut(timeleft)) return;
    Attack();
    timeleft = kShotSpan;
}

void EnemyManagerArcher::Launch(GameObject& projectile, Rigidbody* body) {
    if (_throwDirection == THROW::LEFT) {
        Transform& t = projectile.transform();
        // Multiplied from the left, the half turn is about the world's z axis, on top of the
        // rotation the bolt already has.
        t.SetRotation(EulerToQuat({0, 0, 180}) * t.rotation());
    }
    if (body) body->AddForce({Sign() * _addPower, 0, 0}, ForceMode::VelocityChange);
}

}  // namespace ew
