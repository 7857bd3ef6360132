/*
 * Turns lines and particles into textured, coloured quads in world space, appended to one shared
 * vertex and index buffer. Both builders push four corners in order round the outline and then
 * call Quad, which indexes them. Lines use the camera's position to turn each segment's band
 * towards the view, while particles use its rotation. Neither builder clears the output, so a
 * caller that reuses it does that first.
 */
#include "platform/render/SpriteGeometry.h"

#include <cmath>

#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

namespace ew {

namespace {

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Call it straight after pushing four corners: it finds them by counting back from the end. With 8
// vertices b is 4, giving triangles 4 5 6 and 4 6 7.
void Quad(SpriteGeometry& out) {
    const auto b = static_cast<std::uint32_t>(out.vertices.size() - 4);
    out.indices.insert(out.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

}  // namespace

void AppendLine(const LineRenderer& line, const Material& material, const CameraProjection& camera,
                SpriteGeometry& out) {
    const std::vector<Vec3> points = line.WorldPositions();
    if (points.size() < 2) return;
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    // With all points in one place there is no length to divide by for t0 and t1.
    if (total <= 0) return;
    float along = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 a = points[i], b = points[i + 1];
        const float length = glm::length(b - a);
        // A repeated point gives a segment without direction, which could not be normalised later.
        if (length <= 0) continue;
        const float t0 = along / total, t1 = (along + length) / total;
        along += length;
        // Across the segment and across the view, so the band shows its full width.
        Vec3 side = glm::cross(b - a, (a + b) * 0.5f - camera.position);
        // Seen end-on, the segment lies along the view and the cross product vanishes. World up
        // stands in, then right for a segment that is vertical as well, so normalize gets a usable
        // vector.
        if (glm::dot(side, side) < 1e-12f) side = glm::cross(b - a, kUp);
        if (glm::dot(side, side) < 1e-12f) side = kRight;
        // Half a unit long, so stepping by the width to either side gives the full width.
        side = glm::normalize(side) * 0.5f;
        // Width and colour follow the distance covered, not the point's index. With segments of 1
        // and 3 the first ends at t1 = 0.25, where widths 1 to 2 give 1.25.
        const float w0 = line.startWidth + (line.endWidth - line.startWidth) * t0;
        const float w1 = line.startWidth + (line.endWidth - line.startWidth) * t1;
        const Color c0 = Lerp(line.startColor, line.endColor, t0),
                    c1 = Lerp(line.startColor, line.endColor, t1);
        const Vec2 s = material.mainTextureScale, o = material.mainTextureOffset;
        out.vertices.push_back({a - side * w0, Vec2(t0 * s.x, 0 * s.y) + o, c0});
        out.vertices.push_back({b - side * w1, Vec2(t1 * s.x, 0 * s.y) + o, c1});
        out.vertices.push_back({b + side * w1, Vec2(t1 * s.x, 1 * s.y) + o, c1});
        out.vertices.push_back({a + side * w0, Vec2(t0 * s.x, 1 * s.y) + o, c0});
        Quad(out);
    }
}

void AppendParticles(const ParticleSystem& system, const CameraProjection& camera, SpriteGeometry& out) {
    const Vec3 right = camera.rotation * kRight, up = camera.rotation * kUp;
    for (const Particle& p : system.particles()) {
        const float half = system.SizeOf(p) * 0.5f;
        const float angle = glm::radians(p.rotation);
        // Turning both camera axes by the same angle keeps the square in the camera's plane. At 90
        // degrees r points along up and u along minus right.
        const Vec3 r = (right * std::cos(angle) + up * std::sin(angle)) * half;
        const Vec3 u = (up * std::cos(angle) - right * std::sin(angle)) * half;
        const Color c = system.ColorOf(p);
        // Here v is 1 on the lower edge and 0 on the upper one.
        out.vertices.push_back({p.position - r - u, {0, 1}, c});
        out.vertices.push_back({p.position + r - u, {1, 1}, c});
        out.vertices.push_back({p.position + r + u, {1, 0}, c});
        out.vertices.push_back({p.position - r + u, {0, 0}, c});
        Quad(out);
    }
}

}  // namespace ew
