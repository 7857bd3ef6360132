/*
 * Sets a line's drawing defaults, describes its fields, scrolls its texture and gives its points
 * in world space.
 */
#include "platform/render/LineRenderer.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace ew {

LineRenderer::LineRenderer() {
    shader = ShaderKind::Unlit;
    renderMode = RenderMode::Additive;
}

void LineRenderer::DescribeFields(FieldList<LineRenderer>& f) {
    DescribeMaterialFields(f);
    f.Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("textureScrollSpeed", &LineRenderer::textureScrollSpeed);
}

void LineRenderer::Update() {
    // Leaving before material() is called means a line that does not scroll gets no material copy
    // of its own from here.
    if (textureScrollSpeed == 0) return;
    Vec2& offset = material().mainTextureOffset;
    // Lowering the offset moves the picture towards the last point: speed 0.5 over 0.1 s takes 0
    // to -0.05. fmod drops whole widths, so the offset stays between -1 and 1.
    offset.x = std::fmod(offset.x - textureScrollSpeed * world().time().deltaTime(), 1.0f);
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (const Vec3& p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

}  // namespace ew
