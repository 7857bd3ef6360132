#pragma once
// What every enemy kind shares and holds no state of its own: the extra gravity of the walking
// kinds, the death tests by tag and the ground and wall probes. Enemies move in the x-y plane of
// the stage (x left-right, y up, z depth).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ClassWide.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace ew {

class PhysicsWorld;

class EnemyBase {
public:
    EnemyBase() = delete;

    enum class THROW { LEFT = 0, RIGHT = 1 };
    enum class MOVE { NONE = 0, LEFT = 1, RIGHT = 2 };

    // The names of the values in stage data.
    static std::vector<std::pair<std::string, THROW>> ThrowNames();
    static std::vector<std::pair<std::string, MOVE>> MoveNames();

    // Downward acceleration added each physics step to the basic enemy and the walking kinds, in
    // units per second squared, on top of gravity.
    static inline ClassWide<float> _addGravity{10};

    // Where the walking probes start: pos raised by 1.7.
    static Vec3 RayRePositioning(const Vec3& pos);
    // Killed by traps.
    static bool EnemyDie(std::string_view tag);
    // Killed by weapons (only the kinds that a weapon can kill ask this).
    static bool EnemyDieWeapon(std::string_view tag);
    // Whether the line from start to end hits any collider on the layers of layerMask.
    static bool ExistsBlock(PhysicsWorld& physics, const Vec3& start, const Vec3& end, LayerMask layerMask);
    // A sphere of radius 0.4 cast from origin straight down over at most 1 against stageLayer.
    static bool OnGrounded(PhysicsWorld& physics, const Vec3& origin, LayerMask stageLayer);

    static constexpr float kProbeHeight = 1.7f;
    static constexpr float kGroundRadius = 0.4f;
    static constexpr float kGroundDistance = 1;
};

}  // namespace ew
