#pragma once
// The burst of a bomb, the same for the lit bomb (Bomb) and the one that bursts on landing
// (BombVer2): the burst effect at the bomb, the explosion 0.6 lower and 1.5 further along +z with
// its blast set off, both under the stage object and gone 0.5 s later; the bomb is removed. Once.
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Fields.h"

namespace ew {

class GameObject;
class World;

class BombBurst {
public:
    void Take(World& world, const AssetRef& effectBurst, const AssetRef& explosion);
    void Burst(GameObject& bomb, GameObject* stage);
    bool HasBurst() const { return burst_; }

private:
    PrefabTemplate effect_;
    PrefabTemplate explosion_;
    bool burst_ = false;
};

}  // namespace ew
