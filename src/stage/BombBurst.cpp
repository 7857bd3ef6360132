/*
 * Carries out a bomb's burst in a fixed order: effect, explosion and its blast, sound, then
 * removal. Take must run before Burst, as it fills the two templates that Burst spawns from.
 */
#include "stage/BombBurst.h"

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Blast.h"
#include "stage/ExplosiveConst.h"
#include "stage/StageObjects.h"

namespace ew {

void BombBurst::Take(World& world, const AssetRef& effectBurst, const AssetRef& explosion) {
    effect_.Take(world, effectBurst);
    explosion_.Take(world, explosion);
}

void BombBurst::Burst(GameObject& bomb, GameObject* stage) {
    if (burst_) return;
    // Set before anything is spawned or set off, so a call that comes back here during the burst
    // does nothing.
    burst_ = true;
    World& world = bomb.world();
    // Read first, because both spawned objects are placed from it and the bomb is destroyed
    // further down.
    const Vec3 at = bomb.transform().position();
    const Quat none{1, 0, 0, 0};
    // 1.
    GameObject* effect = StageObjects::Spawn(world, effect_, at, none, stage);
    // 2.
    GameObject* explosion =
        StageObjects::Spawn(world, explosion_, at + ExplosiveConst::EXPLOSION_OFFSET, none, stage);
    // The blast may sit on a child of the explosion; an explosion without one still plays its
    // sound and is cleaned up.
    if (explosion)
        if (Blast* blast = explosion->GetComponentInChildren<Blast>()) blast->SetOff();
    // Without an audio manager the burst is silent but otherwise complete.
    if (AudioManager* audio = AudioManager::Instance(world))
        audio->PlaySE(ExplosiveConst::EXPLOSION_SE, ExplosiveConst::EXPLOSION_SE_VOLUME, 0);
    // 3.
    world.Destroy(bomb);
    // 4.
    if (effect) world.Destroy(*effect, ExplosiveConst::BOMB_EFFECT_SECONDS);
    // Both objects get the same delay, and either may be missing without affecting the other.
    if (explosion) world.Destroy(*explosion, ExplosiveConst::BOMB_EFFECT_SECONDS);
}

}  // namespace ew
