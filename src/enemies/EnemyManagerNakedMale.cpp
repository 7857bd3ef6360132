/*
 * Walks and strikes, with two ways into Attack: a sighting in the physics step while grounded, and
 * a touch of the walker's body in the contact handlers. The base handlers only flag a death; the
 * next step then skips the walk and ends by leaving the ragdoll.
 */
#include "enemies/EnemyManagerNakedMale.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"

namespace ew {

void EnemyManagerNakedMale::DescribeFields(FieldList<EnemyManagerNakedMale>& f) {
    DescribeWalkerFields(f);
    DescribeAttackVolume(f);
    f.Field("_shakeHead", &EnemyManagerNakedMale::_shakeHead)
        .Field("_nodHead", &EnemyManagerNakedMale::_nodHead)
        .Field("_talking", &EnemyManagerNakedMale::_talking);
}

void EnemyManagerNakedMale::Start() {
    TurningWalker::Start();
    const struct {
        bool on;
        const char* flag;
    } gestures[] = {{_shakeHead, "Shake Head"}, {_nodHead, "Nod Head"}, {_talking, "Talking"}};
    for (const auto& g : gestures) {
        // Several gestures may be on together; with none on, Relax is not set here either.
        if (!g.on) continue;
        SetBool("Relax", true);
        SetBool(g.flag, true);
    }
}

void EnemyManagerNakedMale::FixedUpdate() {
    AddExtraGravity();
    if (Grounded() && PlayerHit()) Attack();
    if (_canMove && !_isDie) Move(_moveDirection);
    ReplaceByRagdoll(transform().rotation());
}

void EnemyManagerNakedMale::Attack() {
    SetBool("Shake Head", false);
    SetBool("Relax", false);
    SetBool("Walk", false);
    StandAndStrike("Melee Left Attack 01");
}

void EnemyManagerNakedMale::OnCollisionEnter(const Collision& collision) {
    // The base judges the contact first, so an enemy it has just killed, or one already dead, does
    // not strike.
    TurningWalker::OnCollisionEnter(collision);
    if (!_isDie && collision.gameObject->tag == Tag::PlayerBody) Attack();
}

void EnemyManagerNakedMale::OnTriggerEnter(Collider& other) {
    TurningWalker::OnTriggerEnter(other);
    if (!_isDie && other.gameObject().tag == Tag::PlayerBody) Attack();
}

}  // namespace ew
