/*
 * Gives the forward axis of the light's object as a unit vector.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"

namespace ew {

Vec3 Light::Direction() const {
    return glm::normalize(transform().forward());
}

}  // namespace ew
