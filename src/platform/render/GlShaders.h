#pragma once
// The renderer's shader sources, written in the common subset of GLSL 3.30 core and GLSL ES 3.00:
// each gets the version line of its platform in front.
#include <string>

namespace ew {

enum class GlApi { Desktop33, Es30 };

struct ShaderSource {
    const char* vertex;
    const char* fragment;
};

// "#version 330 core" or "#version 300 es" with default precisions, the defines (lines of
// "#define NAME"), then the body.
std::string WithVersion(GlApi api, const char* body, const char* defines = "");

namespace shaders {
// Lit, unlit and ghost surfaces, built with LIT, UNLIT or GHOST defined, each once with TEXTURED
// defined and once without. Light is worked out per vertex: the models are flat-shaded low-poly, and
// software GL shades far faster. Without a texture nothing is fetched or interpolated but what the
// pixel needs: a lit surface gets its final colour from the vertices, an unlit one is its colour.
extern const ShaderSource kMesh;
// The procedural sky at the far plane: its colour per vertex of a screen grid; with SUN defined, the
// sun's disc per pixel over a small quad around it, added on top.
extern const ShaderSource kSky;
extern const ShaderSource kSprite;  // lines and particles, in world space
// The UI's triangles, in window pixels; built once textured and once with PLAIN defined (colour only).
extern const ShaderSource kUi;
}  // namespace shaders

}  // namespace ew
