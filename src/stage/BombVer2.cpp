/*
 * Passes a landing contact on to the shared burst. Start must have run first, since it finds the
 * stage object and hands both asset references to `burst_`, which Burst then relies on.
 */
#include "stage/BombVer2.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "stage/StageObjects.h"

namespace ew {

void BombVer2::Start() {
    parentObj = StageObjects::Find(world());
    burst_.Take(world(), effectBurst, explosion);
}

void BombVer2::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject && StageObjects::OnStageLayer(*collision.gameObject)) Burst();
}

void BombVer2::Burst() {
    burst_.Burst(gameObject(), parentObj.Get());
}

}  // namespace ew
