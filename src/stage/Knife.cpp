/*
 * Drops a hanging knife on a character below and removes it after it lands. FixedUpdate casts
 * downward each step and lets go once; the first floor contact then starts the timed removal.
 */
#include "stage/Knife.h"

#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "stage/ExplosiveConst.h"
#include "stage/StageObjects.h"

namespace ew {

void Knife::Start() {
    // 1.
    rbody = gameObject().GetComponent<Rigidbody>();
    // Slightly under half the scale: at scale 1 the cast box is 0.98 wide, a little narrower than
    // the knife's unit size.
    halfScale = transform().lossyScale() * ExplosiveConst::KNIFE_HALF_SCALE;
    mask.bits = ExplosiveConst::KNIFE_MASK;
}

void Knife::FixedUpdate() {
    // 2.
    auto* physics = world().GetSystem<PhysicsWorld>();
    if (!physics) return;
    const auto found = physics->BoxCast(transform().position(), halfScale, Vec3(0, -1, 0),
                                        transform().rotation(), static_cast<float>(mask.bits));
    hitFlg = found.has_value();
    hit = found ? found->gameObject : nullptr;
    // `hitFlg` is tested first because `found` may be empty. `hit` and `hitFlg` keep updating
    // after the drop.
    if (!hitFlg || fallFlg || !StageObjects::IsCharacterBody(found->gameObject->tag)) return;
    fallFlg = true;
    if (Rigidbody* body = rbody.Get()) {
        body->useGravity = true;
        // An impulse changes speed by itself over mass: a body of mass 100 gains 60 downward at
        // once.
        body->AddForce(Vec3(0, -ExplosiveConst::KNIFE_DROP_IMPULSE, 0), ForceMode::Impulse);
    }
}

void Knife::OnCollisionEnter(const Collision& collision) {
    // 3.
    if (removing_ || !collision.gameObject || collision.gameObject->tag != Tag::Floor) return;
    // Keeps a knife that bounces on the floor from starting a second timer.
    removing_ = true;
    StartSequence(RemoveLater());
}

Task Knife::RemoveLater() {
    co_await Seconds(ExplosiveConst::KNIFE_REMOVE_SECONDS);
    DestroyObj();
}

void Knife::DestroyObj() {
    world().Destroy(gameObject());
}

}  // namespace ew
