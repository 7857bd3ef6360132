#include "enemies/EnemyManager.h"

#include "enemies/Weapon.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void EnemyManager::DescribeFields(FieldList<EnemyManager>& f) {
    DescribeCommonFields(f);
    f.Field("trail", &EnemyManager::trail)
        .Field("enemyWeapon", &EnemyManager::enemyWeapon)
        .Field("_moveSpeed", &EnemyManager::_moveSpeed)
        .Field("_addPower", &EnemyManager::_addPower)
        .Enum("_moveDirection", &EnemyManager::_moveDirection, EnemyBase::MoveNames())
        .Enum("_throwDirection", &EnemyManager::_throwDirection, EnemyBase::ThrowNames())
        .Field("isWeponThrow", &EnemyManager::isWeponThrow);
}

void EnemyManager::FixedUpdate() {
    AddExtraGravity();
    if (ReplaceByRagdoll()) return;
    if (Grounded() && !isWeponThrow)
        if (const std::optional<Vec3> target = PlayerHit()) Attack(*target);
    if (_canMove) Move(_moveDirection);
}

std::optional<Vec3> EnemyManager::PlayerHit() {
    const Vec3 origin = transform().position() + kSightOffset;
    const Vec3 halfExtents = transform().lossyScale() * kSightHalfExtent;
    // Walls on the way hide the walker; the +x side is judged last and wins.
    std::optional<Vec3> seen;
    for (const float side : {-1.0f, 1.0f})
        if (auto hit = Sighting(origin, halfExtents, Vec3(side, 0, 0), StageMaskReach(), {Tag::PlayerBody}))
            seen = hit;
    return seen;
}

void EnemyManager::Attack(const Vec3& targetPos) {
    _moveDirection = MOVE::NONE;
    SetBool("Walk", false);
    const bool right = targetPos.x >= transform().position().x;
    Face(right ? 90.0f : 270.0f);
    _throwDirection = right ? THROW::RIGHT : THROW::LEFT;
    SetTrigger("Right Throw");
    isWeponThrow = true;
    StartSequence(WeaponThrow(targetPos, static_cast<float>(_canMove ? kWindUpWalking : kWindUpStanding),
                              _throwDirection));
}

Task EnemyManager::WeaponThrow(Vec3 target, float duration, THROW throwDir) {
    // 1-2. Held still for the wind-up; the weapon's start is noted.
    FreezeBody();
    const Handle<Weapon> weapon = enemyWeapon;
    const Vec3 noted = weapon ? weapon->transform().position() : Vec3(0);
    const Handle<GameObject> root = &transform().root()->gameObject();

    co_await Seconds(duration);

    // After the wind-up the enemy may move again, also when there is nothing left to throw, so
    // that it does not hang in the air if its floor goes.
    Weapon* w = weapon.Get();
    if (!w || !root || _isDie) {
        StandFree();
        co_return;
    }
    // 5. Released: no longer follows the hand.
    GameObject& weaponObject = w->gameObject();
    weaponObject.transform().SetParent(&root->transform(), true);
    Rigidbody* weaponBody = weaponObject.GetComponent<Rigidbody>();
    if (weaponBody) {
        // Made dynamic afresh, so that it starts from rest: a kinematic body that turns dynamic
        // keeps the speed at which it followed the swinging hand.
        weaponBody->SetEnabled(false);
        weaponBody->isKinematic = false;
        weaponBody->SetEnabled(true);
        weaponBody->SetVelocity({0, 0, 0});
    }
    if (GameObject* t = trail.Get()) t->SetActive(true);
    if (auto* box = weaponObject.GetComponent<BoxCollider>()) box->SetEnabled(true);
    // 6. Thrown from beside and above the hand along x.
    const float sign = throwDir == THROW::RIGHT ? 1.0f : -1.0f;
    weaponObject.transform().SetPosition(
        {noted.x + sign * kReleaseOffset.x, noted.y + kReleaseOffset.y, target.z});
    if (weaponBody) weaponBody->AddForce({sign * _addPower, 0, 0}, ForceMode::VelocityChange);
    // 7-8.
    StandFree();
    w->throwCmp = true;
}

void EnemyManager::Move(MOVE direction) {
    if (direction == MOVE::LEFT || direction == MOVE::RIGHT) Walk(direction);
}

void EnemyManager::Walk(MOVE direction) {
    Rigidbody* body = _rbody.Get();
    const float sign = direction == MOVE::LEFT ? -1.0f : 1.0f;
    Face(sign * 90.0f);
    if (body) {
        const Vec3 v = body->velocity();
        body->SetVelocity({sign * _moveSpeed, v.y, v.z});
    }
    SetBool("Walk", true);
    // The wall probe starts at chest height, so obstacles lower than that do not turn it; the new
    // direction takes effect in the next step.
    PhysicsWorld* physics = Physics();
    if (!physics) return;
    const Vec3 start = EnemyBase::RayRePositioning(transform().position());
    if (EnemyBase::ExistsBlock(*physics, start, start + transform().forward() * kWallProbeDistance,
                               stageLayer))
        _moveDirection = _moveDirection == MOVE::LEFT ? MOVE::RIGHT : MOVE::LEFT;
}

}  // namespace ew
