#include "enemies/EnemyManagerSkeletonArcher.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void EnemyManagerSkeletonArcher::DescribeFields(FieldList<EnemyManagerSkeletonArcher>& f) {
    DescribeShooterFields(f);
    f.Field("arrowPos", &EnemyManagerSkeletonArcher::arrowPos)
        .Field("timeleftAttackSpan", &EnemyManagerSkeletonArcher::timeleftAttackSpan)
        .Field("attackCount", &EnemyManagerSkeletonArcher::attackCount);
}

void EnemyManagerSkeletonArcher::Rhythm() {
    const float step = StepSeconds();
    // The pause after a volley takes its whole 3.5 s before the shot timer runs again, so that
    // a volley starts 5.5 s after the last shot of the one before.
    if (!RunOut(timeleftAttackSpan)) {
        timeleftAttackSpan -= step;
        return;
    }
    timeleft -= step;
    if (RunOut(timeleft)) {
        Attack();
        timeleft = kShotSpan;
        ++attackCount;
    }
    if (attackCount == straightAttackCount) {
        StartSequence(AttackWait());
        timeleftAttackSpan = kVolleyPause;
        attackCount = 0;
    }
}

Task EnemyManagerSkeletonArcher::AttackWait() {
    co_await Seconds(kCastDelay);
    SetTrigger("Cast Spell");
}

void EnemyManagerSkeletonArcher::Launch(GameObject& projectile, Rigidbody* body) {
    if (_throwDirection == THROW::LEFT) {
        const Vec3 e = projectile.transform().eulerAngles();
        projectile.transform().SetRotation(EulerToQuat({e.x, -90.0f, e.z}));
    }
    if (body) body->AddForce({Sign() * _addPower, 0, 0}, ForceMode::VelocityChange);
}

}  // namespace ew
