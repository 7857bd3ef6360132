#pragma once
// What the standing shooters share (the archer, the skeleton archer and the warrior): they never
// walk or turn, and shoot the way they face when placed (right when their forward axis points to
// +x, else left). A shot: the kind's trigger, the body held still for the wind-up, then a copy of
// enemyWeapon spawned under the enemy's parent at the kind's spawn point and launched, and the
// body free to fall again. Their timers run only while they stand on the ground.
//
// Each physics step: extra gravity; dead: the ragdoll and nothing else; not grounded: nothing
// more; then the kind's rhythm.
#include "enemies/EnemyBase.h"
#include "enemies/EnemyKind.h"
#include "platform/core/GameObject.h"

namespace ew {

class Rigidbody;

class StandingShooter : public EnemyKind {
public:
    using THROW = EnemyBase::THROW;

    float _addPower = 60;  // launch speed
    float timeleft = 0;    // until the next shot
    THROW _throwDirection = THROW::RIGHT;
    AssetRef enemyWeapon;  // stage data: the projectile template, with a rigid body

    void Attack();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

protected:
    struct Shot {
        double windUp;        // seconds from the trigger to the launch
        const char* trigger;  // the animator trigger of the shot
    };
    explicit StandingShooter(Shot shot) : shot_(shot) {}

    template <class T>
    requires std::is_base_of_v<StandingShooter, T>
    static void DescribeShooterFields(FieldList<T>& f) {
        DescribeCommonFields(f);
        f.Field("enemyWeapon", &StandingShooter::enemyWeapon)
            .Field("_addPower", &StandingShooter::_addPower)
            .Field("timeleft", &StandingShooter::timeleft)
            .Enum("_throwDirection", &StandingShooter::_throwDirection, EnemyBase::ThrowNames());
    }

    // The kind's rhythm, called each grounded physics step of a living shooter.
    virtual void Rhythm() = 0;
    // Where the projectile appears.
    virtual GameObject* SpawnPoint() const = 0;
    // Sends the fresh projectile on its way (its body may be missing).
    virtual void Launch(GameObject& projectile, Rigidbody* body) = 0;
    float Sign() const { return _throwDirection == THROW::RIGHT ? 1.0f : -1.0f; }

private:
    Task ShotSequence();

    Shot shot_;
    PrefabTemplate weapon_;
};

}  // namespace ew
