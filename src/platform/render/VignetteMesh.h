#pragma once
// The vignette as a grid of triangles with its shade worked out per vertex. The shade is smooth, so
// the grid matches a per-pixel version closely; triangles that are clear at every corner are left out
// (the clear region is convex, so such a triangle is clear all over), so only the shaded ring is blended.
#include "platform/core/Math.h"
#include "platform/ui/UiDrawList.h"

namespace ew {

// How strongly the point is shaded, 0 (clear) to 1. uv: 0..1 over the target; aspect: its width over
// its height. intensity 0 shades nothing; towards 1 the shade reaches the centre.
float VignetteShade(Vec2 uv, float aspect, float intensity, float smoothness);

// One plain-colour draw over a target of `size` pixels; empty when nothing is shaded.
UiDrawList BuildVignetteMesh(Vec2 size, Color color, float intensity, float smoothness);

}  // namespace ew
