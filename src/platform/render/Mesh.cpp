/*
 * Computes a mesh's axis-aligned bounding box from its vertex positions.
 */
#include "platform/render/Mesh.h"

namespace ew {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    // Starting from a vertex, not zero, keeps the origin out of a box that lies away from it.
    boundsMin = boundsMax = positions.front();
    for (const Vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

}  // namespace ew
