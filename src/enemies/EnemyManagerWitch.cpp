/*
 * Alternates the witch between flight and casting. A sighting in FixedUpdate starts Attack, which
 * sets the direction to NONE and starts WeaponThrow; isWeponThrowNow stays set until that sequence
 * ends and keeps Hover from moving the witch meanwhile. The spell template is taken in Start,
 * before a cast needs it.
 */
#include "enemies/EnemyManagerWitch.h"

#include "foundation/Tags.h"
#include "platform/core/Transform.h"

namespace ew {

void EnemyManagerWitch::DescribeFields(FieldList<EnemyManagerWitch>& f) {
    DescribeFlyerFields(f);
    f.Field("effectWitch", &EnemyManagerWitch::effectWitch)
        .Field("enemyWeapon", &EnemyManagerWitch::enemyWeapon)
        .Field("timeleft", &EnemyManagerWitch::timeleft);
}

void EnemyManagerWitch::Awake() {
    Flyer::Awake();
    SetBool("Fly Idle", true);
}

void EnemyManagerWitch::Start() {
    Flyer::Start();
    spell_.Take(world(), effectWitch);
}

void EnemyManagerWitch::FixedUpdate() {
    if (ReplaceByRagdoll()) return;
    if (!isWeponThrowNow) Hover();
    timeleft -= StepSeconds();
    if (RunOut(timeleft) && PlayerHit()) {
        // 1.5 s outlasts the longer wind-up of 0.8 s, so a cast is over before the next can start.
        timeleft = kLookAgain;
        Attack();
    }
    if (_canMove) Fly(_moveDirection);
}

std::optional<Vec3> EnemyManagerWitch::PlayerHit() {
    const Vec3 direction(transform().forward().x <= 0 ? -1.0f : 1.0f, 0, 0);
    return Sighting(transform().position() + kSightOffset, transform().lossyScale() * kSightHalfExtent,
                    direction, StageMaskReach(), {Tag::PlayerBody});
}

void EnemyManagerWitch::Attack() {
    _moveDirection = MOVE::NONE;
    SetBool("Fly Forward", false);
    SetTrigger("Fly Melee Right Attack 01");
    isWeponThrowNow = true;
    StartSequence(WeaponThrow(_canMove ? kWindUpFlying : kWindUpStanding));
}

Task EnemyManagerWitch::WeaponThrow(double windUp) {
    FreezeBody();
    co_await Seconds(windUp);
    // Without a wand no spell appears, but the body is still released and the flag cleared.
    if (const GameObject* wand = enemyWeapon.Get())
        Spawn(spell_.Get(), wand->transform().position(), EulerToQuat(kSpellRotation));
    StandFree();
    isWeponThrowNow = false;
}

}  // namespace ew
