#pragma once
// What the procedural sky is drawn on: a grid over clip space whose vertices carry the sky's colour,
// and a small quad around the sun, the one part that needs work per pixel.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace ew {

struct SkyGrid {
    std::vector<Vec2> vertices;  // clip-space x, y
    std::vector<std::uint32_t> indices;
};

// columns x rows cells over clip space, -1..1 on both axes.
SkyGrid BuildSkyGrid(int columns, int rows);

// The sun's glow falls off as cos(angle)^exponent times `peak`: the angle beyond which it adds less
// than half a step of an 8-bit colour.
float SunDiscRadius(float exponent, float peak);

// The corners (a triangle strip, clip space) of a screen-aligned box holding every direction within
// `radius` radians of `sunDir`, which is given in the sky's frame; clipFromSky takes a direction in
// that frame (w = 1) to clip space. None when the disc is behind the camera or off the screen.
std::optional<std::array<Vec2, 4>> SunQuad(const Mat4& clipFromSky, Vec3 sunDir, float radius);

}  // namespace ew
