/*
 * Punches without stopping its walk: a sighting from PlayerHit makes Attack turn the body and set
 * a trigger, and Move can follow in the same step. DiesBy refuses each tag, so the step has no
 * death test.
 */
#include "enemies/EnemyManagerGolem.h"

#include "foundation/Tags.h"
#include "platform/core/Transform.h"

namespace ew {

void EnemyManagerGolem::DescribeFields(FieldList<EnemyManagerGolem>& f) {
    DescribeWalkerFields(f);
}

bool EnemyManagerGolem::DiesBy(std::string_view, ContactKind) const {
    return false;
}

void EnemyManagerGolem::FixedUpdate() {
    AddExtraGravity();
    if (Grounded())
        if (const std::optional<Vec3> target = PlayerHit()) Attack(*target);
    if (_canMove) Move(_moveDirection);
}

std::optional<Vec3> EnemyManagerGolem::PlayerHit() {
    const float facing = transform().forward().x;
    // At a yaw of 60° forward x is about 0.87, so it does not look; at 90° it is 1 and the cast
    // goes to +x.
    if (facing > -kClearlyFacing && facing < kClearlyFacing) return std::nullopt;
    const Vec3 direction(facing < 0 ? -1.0f : 1.0f, 0, 0);
    return Sighting(transform().position() + kSightOffset, transform().lossyScale() * kSightHalfExtent,
                    direction, StageMaskReach(), {Tag::PlayerBody, Tag::EnemyBody});
}

void EnemyManagerGolem::Attack(const Vec3& targetPos) {
    const bool right = targetPos.x >= transform().position().x;
    Face(right ? 90.0f : -90.0f);
    SetTrigger(right ? "Right Punch Attack" : "Left Punch Attack");
}

}  // namespace ew
