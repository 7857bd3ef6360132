#include "stage/Bomb.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "stage/ExplosiveConst.h"
#include "stage/StageObjects.h"

namespace ew {

void Bomb::Start() {
    burst_.Take(world(), effectBurst, explosion);
}

void Bomb::CatchFire(std::optional<Vec3>) {
    SetBomb();
}

void Bomb::SetBomb() {
    // Lit once: every later call of Burst would find the bomb gone, so one fuse is the same.
    if (isBomb) return;
    isBomb = true;
    parentObj = StageObjects::Find(world());
    StartSequence(Fuse());
}

Task Bomb::Fuse() {
    co_await Seconds(ExplosiveConst::BOMB_FUSE_SECONDS);
    Burst();
}

void Bomb::Burst() {
    burst_.Burst(gameObject(), parentObj.Get());
}

}  // namespace ew
