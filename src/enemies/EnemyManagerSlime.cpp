/*
 * Steers the slime through each physics step: death ends the step early, a sighting sets the
 * direction to NONE, and Move then acts on whatever direction is left. For a red slime, Start
 * stores the fireplace's x and the trigger handler later compares against it, so Start has to come
 * first.
 */
#include "enemies/EnemyManagerSlime.h"

#include <string>

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace ew {

void EnemyManagerSlime::DescribeFields(FieldList<EnemyManagerSlime>& f) {
    DescribeWalkerFields(f);
    DescribeAttackVolume(f);
    f.Enum("slimeType", &EnemyManagerSlime::slimeType, {{"Blue", SlimType::Blue}, {"Red", SlimType::Red}})
        .Field("targetFirePosX", &EnemyManagerSlime::targetFirePosX)
        .Field("_fireOn", &EnemyManagerSlime::_fireOn);
}

void EnemyManagerSlime::Awake() {
    TurningWalker::Awake();
    _angle = transform().rotation();
    _moveDirection = DirectionFromPlacement();
}

void EnemyManagerSlime::Start() {
    TurningWalker::Start();
    if (slimeType != SlimType::Red) return;
    // With no fireplace in the world, targetFirePosX keeps the value it had.
    if (const GameObject* fire = world().FindWithTag(Tag::FirePlace))
        targetFirePosX = fire->transform().position().x;
}

void EnemyManagerSlime::FixedUpdate() {
    AddExtraGravity();
    if (ReplaceByRagdoll()) return;
    if (Grounded() && PlayerHit()) Attack();
    if (_canMove && !_isDie) Move(_moveDirection);
}

void EnemyManagerSlime::Attack() {
    SetBool("Move Forward", false);
    StandAndStrike("Melee Attack");
}

void EnemyManagerSlime::OnTriggerEnter(Collider& other) {
    TurningWalker::OnTriggerEnter(other);
    const std::string& tag = other.gameObject().tag;
    if (_isDie || slimeType != SlimType::Red || (tag != Tag::FirePlace && tag != Tag::FirePlaceVolume))
        return;
    _fireOn = true;
    // From x = 12 with the fireplace at 9 it goes left; at equal x it goes right.
    _moveDirection = transform().position().x > targetFirePosX ? MOVE::LEFT : MOVE::RIGHT;
}

}  // namespace ew
