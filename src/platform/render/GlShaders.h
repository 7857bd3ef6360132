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

// "#version 330 core" or "#version 300 es" with default precisions, then the body.
std::string WithVersion(GlApi api, const char* body);

namespace shaders {
extern const ShaderSource kMesh;      // lit, unlit and ghost surfaces
extern const ShaderSource kSky;       // the procedural sky, on a full-screen triangle
extern const ShaderSource kSprite;    // lines and particles, in world space
extern const ShaderSource kUi;        // the UI's triangles, in window pixels
extern const ShaderSource kVignette;  // the full-screen shade
}  // namespace shaders

}  // namespace ew
