/*
 * Describes a capsule by radius, height and axis, and builds the Bullet capsule type for that axis
 * from scaled absolute values.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace ew {

ShapeParams CapsuleCollider::Params() const {
    return {3, {radius, height, static_cast<float>(direction), 0, 0, 0}, 0};
}

void CapsuleCollider::BuildShape(const Vec3& scale, bool, BuiltShape& out) const {
    const Vec3 s = glm::abs(scale);
    const int axis = static_cast<int>(direction);
    // The modulo picks the two axes other than the capsule's own: for Y (1) they are 2 and 0.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(std::abs(radius) * across, 1e-4f);
    // Bullet wants the length without the caps: radius 0.5 and height 2 along Y at scale (1, 3, 2)
    // give r 1 and 6 - 2 = 4.
    const float cylinder = std::max(std::abs(height) * s[axis] - 2 * r, 0.0f);
    switch (direction) {
        case CapsuleDirection::X:
            out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            break;
        case CapsuleDirection::Y:
            out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        case CapsuleDirection::Z:
            out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
    }
}

}  // namespace ew
