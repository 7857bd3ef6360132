/*
 * Builds a tint that grows towards the edges, as a mesh whose vertex alpha carries the strength.
 * BuildVignetteMesh walks a grid, asks VignetteShade for the strength at each corner and
 * multiplies it into the colour's alpha. It keeps the strengths in an array parallel to the
 * vertices, which the index pass reads to drop clear triangles. A mesh left without triangles
 * comes back without vertices or commands too.
 */
#include "platform/render/VignetteMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ew {

namespace {

// Cells across the short and the long side: about 20 pixels each at 540 x 960.
constexpr int kCellsShortSide = 27;
constexpr int kCellsLongSide = 48;

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float VignetteShade(Vec2 uv, float aspect, float intensity, float smoothness) {
    Vec2 d = (uv - Vec2(0.5f)) * 2.0f;
    // Shrinks the shorter side's axis so that equal distances in pixels count the same. At 540 x
    // 960 aspect is 0.5625, so d.x reaches 0.5625 and d.y reaches 1.
    d.x *= std::min(aspect, 1.0f);
    d.y *= std::min(1.0f / aspect, 1.0f);
    const float r = glm::length(d) / std::sqrt(2.0f);
    // The shade begins at the centre for intensity 1 and at 0.45 for 0.5. A 540 x 960 corner has r
    // of about 0.81, so intensity 0.05, starting at 0.855, shades nothing.
    const float start = (1.0f - std::clamp(intensity, 0.0f, 1.0f)) * 0.9f;
    // The floor on smoothness keeps the two edges apart, since SmoothStep divides by their
    // difference. The second factor reaches full strength at intensity 0.625.
    return SmoothStep(start, start + std::max(smoothness, 0.001f), r) *
           std::clamp(intensity * 1.6f, 0.0f, 1.0f);
}

UiDrawList BuildVignetteMesh(Vec2 size, Color color, float intensity, float smoothness) {
    UiDrawList list;
    if (size.x <= 0 || size.y <= 0 || intensity <= 0 || color.a <= 0) return list;
    const float aspect = size.x / size.y;
    const int columns = aspect <= 1 ? kCellsShortSide : kCellsLongSide;
    const int rows = aspect <= 1 ? kCellsLongSide : kCellsShortSide;
    list.vertices.reserve(static_cast<std::size_t>(columns + 1) * (rows + 1));
    std::vector<float> shade;
    shade.reserve(list.vertices.capacity());
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            const Vec2 uv{static_cast<float>(x) / columns, static_cast<float>(y) / rows};
            const float s = VignetteShade(uv, aspect, intensity, smoothness);
            shade.push_back(s);
            list.vertices.push_back(UiVertex{uv * size, uv, Color{color.r, color.g, color.b, color.a * s}});
        }
    }
    // Must match the row-by-row order in which the vertices were pushed, because the result also
    // indexes shade.
    const auto at = [columns](int x, int y) { return static_cast<std::uint32_t>(y * (columns + 1) + x); };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const std::uint32_t a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1), d = at(x, y + 1);
            for (const auto& t : {std::array{a, b, c}, std::array{a, c, d}})
                if (shade[t[0]] > 0 || shade[t[1]] > 0 || shade[t[2]] > 0)
                    list.indices.insert(list.indices.end(), t.begin(), t.end());
        }
    }
    // A positive intensity can still be too low to reach the corners.
    if (list.indices.empty()) {
        list.vertices.clear();
        return list;
    }
    list.commands.push_back(UiDrawCommand{nullptr, 0, static_cast<std::uint32_t>(list.indices.size())});
    return list;
}

}  // namespace ew
