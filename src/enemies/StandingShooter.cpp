/*
 * Fires in a fixed sequence: the derived kind's Rhythm decides when to call Attack, which sets the
 * trigger and starts ShotSequence, and that calls back into SpawnPoint and Launch after the
 * wind-up. Start must have taken the weapon template by then.
 */
#include "enemies/StandingShooter.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void StandingShooter::Awake() {
    EnemyKind::Awake();
    _throwDirection = transform().forward().x > 0 ? THROW::RIGHT : THROW::LEFT;
}

void StandingShooter::Start() {
    EnemyKind::Start();
    weapon_.Take(world(), enemyWeapon);
}

void StandingShooter::FixedUpdate() {
    AddExtraGravity();
    if (ReplaceByRagdoll()) return;
    if (!Grounded()) return;
    Rhythm();
}

void StandingShooter::Attack() {
    SetTrigger(shot_.trigger);
    StartSequence(ShotSequence());
}

Task StandingShooter::ShotSequence() {
    FreezeBody();
    co_await Seconds(shot_.windUp);
    if (const GameObject* from = SpawnPoint())
        if (GameObject* projectile = Spawn(weapon_.Get(), from->transform().position()))
            Launch(*projectile, projectile->GetComponent<Rigidbody>());
    // Reached even when nothing was spawned, so the body is not left frozen.
    StandFree();
}

}  // namespace ew
