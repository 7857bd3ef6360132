#pragma once
// The basic enemy: walks left and right between walls (or stands, without _canMove), looks to both
// sides for the walker's body while it is on the ground, turns towards it, winds up and hurls its
// weapon once, and then stands for the rest of its life. A trap kills it at any time; its ragdoll
// takes its place in the next physics step. Its body does not kill: the weapon's tag does.
//
// Each physics step: extra gravity; dead: the ragdoll and nothing else; grounded and not yet
// thrown: PlayerHit, and Attack on a sighting; then, if it can move, Move.
#include <optional>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyKind.h"
#include "enemies/Weapon.h"
#include "platform/core/GameObject.h"

namespace ew {

class EnemyManager : public EnemyKind {
public:
    using THROW = EnemyBase::THROW;
    using MOVE = EnemyBase::MOVE;

    float _moveSpeed = 3;
    float _addPower = 45;  // speed given to the thrown weapon
    THROW _throwDirection = THROW::RIGHT;
    MOVE _moveDirection = MOVE::RIGHT;
    bool isWeponThrow = false;  // the one attack has begun

    // Stage data.
    Handle<GameObject> trail;    // shown when the weapon leaves the hand
    Handle<Weapon> enemyWeapon;  // held in the hand: kinematic body, box collider off

    static void DescribeFields(FieldList<EnemyManager>& f);

    // Where the walker's body is when seen to the left or right; nothing when not seen.
    std::optional<Vec3> PlayerHit();
    void Attack(const Vec3& targetPos);
    Task WeaponThrow(Vec3 target, float duration, THROW throwDir);
    void Move(MOVE direction);
    void Walk(MOVE direction);

    void FixedUpdate() override;

    static constexpr float kSightHalfExtent = 0.15f;  // × the enemy's world scale
    static constexpr Vec3 kSightOffset{0.5f, 1, 0};   // where both sight casts start
    static constexpr float kWallProbeDistance = 0.7f;
    static constexpr double kWindUpWalking = 0.7;
    static constexpr double kWindUpStanding = 0.4;
    static constexpr Vec3 kReleaseOffset{1, 1, 0};  // from the hand, x towards the throw
};

}  // namespace ew
