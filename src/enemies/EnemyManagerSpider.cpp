/*
 * Steps the spider from ragdoll check to look to Move, leaving its first direction to the walker's
 * _moveDirection, since it sets none from its placement.
 */
#include "enemies/EnemyManagerSpider.h"

#include "platform/core/Transform.h"

namespace ew {

void EnemyManagerSpider::DescribeFields(FieldList<EnemyManagerSpider>& f) {
    DescribeWalkerFields(f);
    DescribeAttackVolume(f);
}

void EnemyManagerSpider::FixedUpdate() {
    AddExtraGravity();
    if (ReplaceByRagdoll(transform().rotation())) return;
    if (Grounded() && PlayerHit()) {
        SetBool("Walk Forward", false);
        SetBool("Run Forward", true);
        Attack();
    }
    // Attack leaves NONE here, which keeps Walk from setting the run flag again.
    if (_canMove && !_isDie) Move(_moveDirection);
}

void EnemyManagerSpider::Attack() {
    SetBool("Run Forward", false);
    StandAndStrike("Projectile Attack");
}

}  // namespace ew
