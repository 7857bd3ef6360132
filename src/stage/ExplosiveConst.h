#pragma once
// The fixed numbers of the explosives and the traps that fire on their own.
#include <string>

#include "platform/core/Math.h"

namespace ew {

class ExplosiveConst {
public:
    static constexpr float BOMB_FUSE_SECONDS = 1.5f;
    // Where the explosion appears, from the bomb.
    static constexpr Vec3 EXPLOSION_OFFSET{0, -0.6f, 1.5f};
    // How long the burst effect and the explosion stay after a bomb bursts.
    static constexpr float BOMB_EFFECT_SECONDS = 0.5f;
    static constexpr float ROCKET_EFFECT_SECONDS = 1.0f;
    static constexpr float CANNON_COOLDOWN = 0.8f;
    static constexpr float KNIFE_HALF_SCALE = 0.49f;
    static constexpr unsigned KNIFE_MASK = 12800;  // layers 9, 12 and 13
    static constexpr float KNIFE_DROP_IMPULSE = 6000;
    static constexpr float KNIFE_REMOVE_SECONDS = 2.0f;

    static inline const std::string EXPLOSION_SE = "SE_Explosion";
    static constexpr float EXPLOSION_SE_VOLUME = 0.8f;
    static inline const std::string CANNON_SE = "SE_CannonShot";
    static constexpr float CANNON_SE_VOLUME = 0.6f;
};

}  // namespace ew
