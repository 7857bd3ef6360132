/*
 * Drives this slime by the inherited walker, choosing the first direction from the placed yaw and
 * then looking, striking and moving in that order each physics step.
 */
#include "enemies/EnemyManagerSlimeRed.h"

#include "platform/core/Transform.h"

namespace ew {

void EnemyManagerSlimeRed::DescribeFields(FieldList<EnemyManagerSlimeRed>& f) {
    DescribeWalkerFields(f);
    DescribeAttackVolume(f);
}

void EnemyManagerSlimeRed::Awake() {
    TurningWalker::Awake();
    _angle = transform().rotation();
    _moveDirection = DirectionFromPlacement();
}

void EnemyManagerSlimeRed::FixedUpdate() {
    AddExtraGravity();
    if (ReplaceByRagdoll()) return;
    if (Grounded() && PlayerHit()) Attack();
    // After an attack this passes NONE, so Move takes its standing branch.
    if (_canMove && !_isDie) Move(_moveDirection);
}

void EnemyManagerSlimeRed::Attack() {
    SetBool("Move Forward", false);
    StandAndStrike("Melee Attack");
}

}  // namespace ew
