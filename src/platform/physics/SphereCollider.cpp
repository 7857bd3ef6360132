/*
 * Builds a Bullet sphere from the collider's radius and the object's scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace ew {

ShapeParams SphereCollider::Params() const {
    return {2, {radius, 0, 0, 0, 0, 0}, 0};
}

void SphereCollider::BuildShape(const Vec3& scale, bool, BuiltShape& out) const {
    const Vec3 s = glm::abs(scale);
    // Negative scales count by size: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const float r = std::abs(radius) * std::max({s.x, s.y, s.z});
    out.shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
}

}  // namespace ew
