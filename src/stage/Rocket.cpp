/*
 * Lighting the rocket just sets a flag and looks up the stage object; the thrust comes from the
 * physics steps that follow. A contact with the stage layer ends the rocket whether or not it was
 * lit.
 */
#include "stage/Rocket.h"

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "stage/ExplosiveConst.h"
#include "stage/StageObjects.h"

namespace ew {

void Rocket::Start() {
    burst_.Take(world(), effectBurst);
}

void Rocket::CatchFire(std::optional<Vec3>) {
    SetFireFlg();
}

void Rocket::SetFireFlg() {
    // 1.
    isIgnition = true;
    parentObj = StageObjects::Find(world());
}

void Rocket::FixedUpdate() {
    // 2.
    if (!isIgnition) return;
    if (Rigidbody* body = gameObject().GetComponent<Rigidbody>())
        body->AddForce(transform().up() * speed, ForceMode::Force);
}

void Rocket::OnCollisionEnter(const Collision& collision) {
    // 3. Lit or not.
    if (hasBurst_ || !collision.gameObject) return;
    // A rocket that was never lit has not looked up the stage yet, so that the effect gets its
    // parent it is done here.
    if (!parentObj) parentObj = StageObjects::Find(world());
    if (!StageObjects::OnStageLayer(*collision.gameObject)) return;
    // Set before the effect is spawned, so that a further contact reaching this object cannot
    // burst it again.
    hasBurst_ = true;
    GameObject* effect =
        StageObjects::Spawn(world(), burst_, transform().position(), Quat{1, 0, 0, 0}, parentObj.Get());
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlaySE(ExplosiveConst::EXPLOSION_SE, ExplosiveConst::EXPLOSION_SE_VOLUME, 0);
    world().Destroy(gameObject());
    // The effect is a separate object under the stage, so it outlives the rocket and needs its own
    // timed removal.
    if (effect) world().Destroy(*effect, ExplosiveConst::ROCKET_EFFECT_SECONDS);
}

}  // namespace ew
