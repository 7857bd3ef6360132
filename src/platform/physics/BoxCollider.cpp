/*
 * Describes a box by its size and builds it in Bullet from half lengths, taken as absolute values
 * so that a mirrored scale still works.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace ew {

ShapeParams BoxCollider::Params() const {
    return {1, {size.x, size.y, size.z, 0, 0, 0}, 0};
}

void BoxCollider::BuildShape(const Vec3& scale, bool, BuiltShape& out) const {
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    // Keeps flat boxes solid: size (2, 0, 2) at scale 1 gives (1, 0.0001, 1).
    const btVector3 h(std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f));
    auto box = std::make_unique<btBoxShape>(h);
    box->setMargin(ShapeMargin(std::min({h.x(), h.y(), h.z()})));
    out.shape = std::move(box);
}

}  // namespace ew
