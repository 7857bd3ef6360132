#pragma once
// What one camera draws, in order: opaque items grouped by material (then nearest first), then
// blended items (transparent and additive meshes, lines, particles) farthest first.
#include <cstddef>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Mesh.h"

namespace ew {

class World;
class RenderComponent;
class Material;

struct DrawItem {
    enum class Kind { Mesh, Line, Particles };
    Kind kind = Kind::Mesh;
    RenderComponent* component = nullptr;
    MeshPtr mesh;  // Kind::Mesh only
    std::size_t subMesh = 0;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    float depth = 0;  // distance in front of the camera of the item's centre
};

struct RenderQueue {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> blended;

    std::size_t size() const { return opaque.size() + blended.size(); }
};

// Every active, enabled renderer on a layer of the mask, sorted as above.
RenderQueue BuildRenderQueue(World& world, const CameraProjection& camera, LayerMask cullingMask);

}  // namespace ew
