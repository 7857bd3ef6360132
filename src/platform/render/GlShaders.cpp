/*
 * Holds the GLSL text for meshes, sky, sprites and UI, and assembles a compilable stage from it.
 * The constants store vertex and fragment bodies without a version line, and WithVersion puts the
 * header and the chosen defines in front. One body yields several programs through its #if blocks,
 * so both stages of a program need the same defines, or the outputs of one no longer match the
 * inputs of the other. Attribute locations are fixed in the text, and the vertex layouts that feed
 * these programs have to agree with them.
 */
#include "platform/render/GlShaders.h"

namespace ew {

// The order is fixed: #version has to come before everything else, and the defines must precede
// the body whose #if lines test them.
std::string WithVersion(GlApi api, const char* body, const char* defines) {
    // GLSL ES gives fragment shaders no default float precision, so without these lines the ES
    // build would not compile.
    const char* header = api == GlApi::Desktop33
                             ? "#version 330 core\n"
                             : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return std::string(header) + defines + body;
}

namespace shaders {

// u_lightDir is the way the light travels, hence the minus signs. The highlight is cut to zero
// where diffuse is zero, so faces turned away from the light get no shine, and it is added after
// the albedo, untinted by it. For GHOST, a surface facing the camera has rim 0 and keeps 0.7 of
// its colour and 0.35 of its alpha; at the silhouette rim is 1, giving 1.5 and 1.0. The abs treats
// back faces like front ones.
const ShaderSource kMesh{R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform vec4 u_color;
#if defined(TEXTURED)
out vec2 v_uv;
#endif
#if defined(LIT) && defined(TEXTURED)
out vec3 v_light;
out vec3 v_specular;
#elif defined(LIT)
out vec4 v_color;
#elif defined(GHOST)
out float v_rim;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
#if defined(TEXTURED)
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
#endif
#if defined(LIT) || defined(GHOST)
    vec3 n = normalize(u_normalMatrix * a_normal);
    vec3 toCamera = normalize(u_cameraPos - world.xyz);
#endif
#if defined(LIT)
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    vec3 halfway = normalize(toCamera - u_lightDir);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 32.0) * 0.15 : 0.0;
    vec3 light = u_ambient + u_lightColor * diffuse;
#if defined(TEXTURED)
    v_light = light;
    v_specular = u_lightColor * specular;
#else
    // Without a texture the albedo is the same at every pixel, so the whole colour is worked out here.
    v_color = vec4(u_color.rgb * light + u_lightColor * specular, u_color.a);
#endif
#elif defined(GHOST)
    v_rim = 1.0 - abs(dot(n, toCamera));
#endif
    gl_Position = u_viewProj * world;
}
)",
                         R"(
#if defined(TEXTURED)
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#if defined(LIT) && defined(TEXTURED)
in vec3 v_light;
in vec3 v_specular;
#elif defined(LIT)
in vec4 v_color;
#elif defined(GHOST)
in float v_rim;
#endif
uniform vec4 u_color;
layout(location = 0) out vec4 o_color;
void main() {
#if defined(LIT) && !defined(TEXTURED)
    o_color = v_color;
#else
#if defined(TEXTURED)
    vec4 albedo = texture(u_texture, v_uv) * u_color;
#else
    vec4 albedo = u_color;
#endif
#if defined(LIT)
    o_color = vec4(albedo.rgb * v_light + v_specular, albedo.a);
#elif defined(GHOST)
    o_color = vec4(albedo.rgb * (0.7 + 0.8 * v_rim), albedo.a * (0.35 + 0.65 * v_rim * v_rim));
#else
    o_color = albedo;
#endif
#endif
}
)"};

// Depth comes out as exactly 1.0, equal to a depth buffer cleared to 1, so a strict "less" depth
// test would reject the sky. Clouds fade in between heights 0.02 and 0.12 and out between 0.18 and
// 0.45. The sun's direction is normalised again per pixel because interpolation shortens it; the
// power of 900 leaves about 0.87 at one degree from the centre and 0.03 at five. Its alpha of 0
// suits additive blending.
const ShaderSource kSky{R"(
layout(location = 0) in vec2 a_ndc;
uniform mat4 u_skyFromClip;
uniform float u_exposure;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
uniform vec3 u_groundColor;
uniform vec3 u_sunColor;
uniform vec3 u_sunDir;
#if defined(SUN)
out vec3 v_dir;
#else
out vec3 v_color;
#endif
void main() {
    vec4 p = u_skyFromClip * vec4(a_ndc, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w);
#if defined(SUN)
    v_dir = d;
#else
    float y = d.y;
    vec3 c = y >= 0.0 ? mix(u_horizonColor, u_skyColor, pow(y, 0.45))
                      : mix(u_horizonColor, u_groundColor, pow(-y, 0.35));
    float azimuth = atan(d.x, d.z);
    float band = 0.5 + 0.5 * sin(azimuth * 5.0 + 1.7 * sin(azimuth * 3.0));
    float clouds = smoothstep(0.55, 0.95, band) * smoothstep(0.02, 0.12, y) * (1.0 - smoothstep(0.18, 0.45, y));
    c = mix(c, vec3(1.0), clouds * 0.55);
    c += u_sunColor * pow(max(dot(d, u_sunDir), 0.0), 12.0) * 0.25;
    v_color = c * u_exposure;
#endif
    // On the far plane: drawn after the opaque queue, it shades only the pixels nothing covers.
    gl_Position = vec4(a_ndc, 1.0, 1.0);
}
)",
                        R"(
#if defined(SUN)
in vec3 v_dir;
#else
in vec3 v_color;
#endif
uniform float u_exposure;
uniform vec3 u_sunColor;
uniform vec3 u_sunDir;
layout(location = 0) out vec4 o_color;
void main() {
#if defined(SUN)
    float s = max(dot(normalize(v_dir), u_sunDir), 0.0);
    o_color = vec4(u_sunColor * (pow(s, 900.0) * 4.0 * u_exposure), 0.0);
#else
    o_color = vec4(v_color, 1.0);
#endif
}
)"};

// There is no model matrix, so vertices must arrive already placed in the world. Vertex colour
// tints single sprites, u_color the whole draw.
const ShaderSource kSprite{R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)",
                           R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color * u_color;
}
)"};

// Maps pixels with the origin at the top left to clip space, flipping Y: on an 800 x 600 screen
// (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1). u_screen must not be zero in either
// direction.
const ShaderSource kUi{R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)",
                       R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
#if defined(PLAIN)
    o_color = v_color;
#else
    o_color = texture(u_texture, v_uv) * v_color;
#endif
}
)"};

}  // namespace shaders

}  // namespace ew
