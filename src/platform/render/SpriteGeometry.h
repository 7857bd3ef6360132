#pragma once
// Camera-facing triangles of lines and particles, built on the CPU each frame.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraMath.h"

namespace ew {

class LineRenderer;
class ParticleSystem;
class Material;

struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct SpriteGeometry {
    std::vector<SpriteVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// A band along the line's points with their widths; u runs 0..1 along it, then the material's
// texture scale and offset apply.
void AppendLine(const LineRenderer& line, const Material& material, const CameraProjection& camera,
                SpriteGeometry& out);
// One square per particle, facing the camera and turned by the particle's rotation.
void AppendParticles(const ParticleSystem& system, const CameraProjection& camera, SpriteGeometry& out);

}  // namespace ew
