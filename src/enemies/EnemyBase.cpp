/*
 * Stateless helpers that enemy kinds call for tag tests and physics probes.
 */
#include "enemies/EnemyBase.h"

#include "foundation/Tags.h"
#include "platform/physics/PhysicsWorld.h"

namespace ew {

std::vector<std::pair<std::string, EnemyBase::THROW>> EnemyBase::ThrowNames() {
    return {{"LEFT", THROW::LEFT}, {"RIGHT", THROW::RIGHT}};
}

std::vector<std::pair<std::string, EnemyBase::MOVE>> EnemyBase::MoveNames() {
    return {{"NONE", MOVE::NONE}, {"LEFT", MOVE::LEFT}, {"RIGHT", MOVE::RIGHT}};
}

// A position at height 0 gives a probe start at 1.7.
Vec3 EnemyBase::RayRePositioning(const Vec3& pos) {
    return pos + Vec3(0, kProbeHeight, 0);
}

bool EnemyBase::EnemyDie(std::string_view tag) {
    return tag == Tag::Trap;
}

bool EnemyBase::EnemyDieWeapon(std::string_view tag) {
    return tag == Tag::Wepon;
}

bool EnemyBase::ExistsBlock(PhysicsWorld& physics, const Vec3& start, const Vec3& end, LayerMask layerMask) {
    return physics.Linecast(start, end, layerMask).has_value();
}

bool EnemyBase::OnGrounded(PhysicsWorld& physics, const Vec3& origin, LayerMask stageLayer) {
    // The sphere's centre travels 1 and its radius adds 0.4, so ground directly below is found
    // down to 1.4 under origin.
    return physics.SphereCast(origin, kGroundRadius, Vec3(0, -1, 0), kGroundDistance, stageLayer).has_value();
}

}  // namespace ew
