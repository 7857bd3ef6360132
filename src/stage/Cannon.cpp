/*
 * Looks for a character along the x axis and shoots when one is first in line. Each physics step
 * lowers `timeleft`; at 0 or below a box cast refreshes `hitFlg` and `hit`, and a character's body
 * there leads to Fire. Fire clears the flag and restarts the cooldown, which keeps the following
 * steps idle.
 */
#include "stage/Cannon.h"

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "stage/ExplosiveConst.h"
#include "stage/StageObjects.h"

namespace ew {

void Cannon::Start() {
    rbody = gameObject().GetComponent<Rigidbody>();
    halfScale = transform().lossyScale() * 0.5f;
    bullet_.Take(world(), bullet);
}

void Cannon::FixedUpdate() {
    // 1.
    timeleft -= world().time().fixedDeltaTime();
    auto* physics = world().GetSystem<PhysicsWorld>();
    GameObject* muzzle = bulletPos.Get();
    if (!physics || !muzzle) return;
    // 2.
    if (timeleft <= 0) {
        // Only the sign of x counts: a muzzle facing (-0.7, 0.7, 0) looks along (-1, 0, 0), and
        // one with x exactly 0 looks along +x.
        const Vec3 side = muzzle->transform().forward().x < 0 ? Vec3(-1, 0, 0) : Vec3(1, 0, 0);
        const auto found = physics->BoxCast(transform().position(), halfScale, side, transform().rotation(),
                                            static_cast<float>(mask.bits));
        hitFlg = found.has_value();
        hit = found ? found->gameObject : nullptr;
        if (!hitFlg) return;
    }
    // 3.
    if (timeleft > 0 && !hitFlg) return;
    // 4.
    GameObject* target = hit.Get();
    if (target && StageObjects::IsCharacterBody(target->tag)) Fire();
}

// Uses the muzzle unchecked, so call it only after FixedUpdate has found `bulletPos` alive.
void Cannon::Fire() {
    GameObject* muzzle = bulletPos.Get();
    parentObj = StageObjects::Find(world());
    GameObject* shot = StageObjects::Spawn(world(), bullet_, muzzle->transform().position(),
                                           muzzle->transform().rotation(), parentObj.Get());
    if (shot)
        if (Rigidbody* body = shot->GetComponent<Rigidbody>())
            body->AddForce(muzzle->transform().forward() * speed, ForceMode::Force);
    if (AudioManager* audio = AudioManager::Instance(world()))
        audio->PlaySE(ExplosiveConst::CANNON_SE, ExplosiveConst::CANNON_SE_VOLUME, 0);
    // Without this the old hit would still count during the cooldown, and the cannon would fire on
    // every step.
    hitFlg = false;
    timeleft = ExplosiveConst::CANNON_COOLDOWN;
}

}  // namespace ew
