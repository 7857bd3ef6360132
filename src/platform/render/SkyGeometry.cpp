/*
 * Works out, on the CPU and without keeping state, the geometry for a sky: an indexed triangle
 * grid and a tight quad round the sun. SunDiscRadius turns a glow's falloff into an angle, and
 * SunQuad projects a disc of such an angle to the screen and boxes it. An angle of 0 from the
 * first yields no quad from the second.
 */
#include "platform/render/SkyGeometry.h"

#include <algorithm>
#include <cmath>

namespace ew {

SkyGrid BuildSkyGrid(int columns, int rows) {
    SkyGrid grid;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            grid.vertices.emplace_back(2.0f * static_cast<float>(x) / static_cast<float>(columns) - 1.0f,
                                       2.0f * static_cast<float>(y) / static_cast<float>(rows) - 1.0f);
    // A row has one vertex more than it has cells. With 2 columns the stride is 3, so the cell at
    // x 1, y 1 gets a = 4, b = 5, d = 7, c = 8.
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(rows); ++y) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(columns); ++x) {
            const std::uint32_t a = y * stride + x, b = a + 1, d = a + stride, c = d + 1;
            grid.indices.insert(grid.indices.end(), {a, b, c, a, c, d});
        }
    }
    return grid;
}

float SunDiscRadius(float exponent, float peak) {
    constexpr float kHalfStep = 0.5f / 255.0f;
    // So faint a peak stays within half a step even at angle 0. Leaving here also keeps the ratio
    // below 1, inside acos's domain for a positive exponent.
    if (peak <= kHalfStep) return 0.0f;
    // Solves cos(angle)^exponent * peak = kHalfStep. For peak 1 and exponent 100 the cosine is
    // about 0.94, so the angle is about 0.35 radians.
    return std::acos(std::pow(kHalfStep / peak, 1.0f / exponent));
}

std::optional<std::array<Vec2, 4>> SunQuad(const Mat4& clipFromSky, Vec3 sunDir, float radius) {
    if (radius <= 0.0f) return std::nullopt;
    const Vec3 axis = glm::normalize(sunDir);
    // A sun close to the y axis would make the cross product with y nearly zero, so x takes over
    // there.
    const Vec3 side =
        glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    const Vec3 up = glm::cross(side, axis);
    // Eight points on the disc's rim; their box, widened by 1 / cos(pi / 8), holds the whole rim.
    constexpr int kRimPoints = 8;
    constexpr float kWiden = 1.0824f;
    Vec2 low(1e9f), high(-1e9f);
    for (int i = 0; i < kRimPoints; ++i) {
        const float phi = static_cast<float>(i) * 6.2831853f / kRimPoints;
        const Vec3 d =
            std::cos(radius) * axis + std::sin(radius) * (std::cos(phi) * side + std::sin(phi) * up);
        const Vec4 clip = clipFromSky * Vec4(d, 1.0f);
        if (clip.w <= 1e-4f) return std::nullopt;  // part of the disc is behind: it is far off the screen
        const Vec2 ndc = Vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    const Vec2 centre = (low + high) * 0.5f;
    low = glm::max(centre + (low - centre) * kWiden, Vec2(-1.0f));
    high = glm::min(centre + (high - centre) * kWiden, Vec2(1.0f));
    // A box wholly off the screen turns inside out in the clamp: x from 1.2 to 1.5 becomes low
    // 1.2, high 1.
    if (low.x >= high.x || low.y >= high.y) return std::nullopt;
    return std::array<Vec2, 4>{Vec2(low.x, low.y), Vec2(high.x, low.y), Vec2(low.x, high.y),
                               Vec2(high.x, high.y)};
}

}  // namespace ew
