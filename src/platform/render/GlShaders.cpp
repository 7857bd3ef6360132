#include "platform/render/GlShaders.h"

namespace ew {

std::string WithVersion(GlApi api, const char* body) {
    const char* header = api == GlApi::Desktop33
                             ? "#version 330 core\n"
                             : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return std::string(header) + body;
}

namespace shaders {

const ShaderSource kMesh{R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_world;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    gl_Position = u_viewProj * world;
}
)",
                         R"(
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_world;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_mode;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 albedo = texture(u_texture, v_uv) * u_color;
    vec3 n = normalize(v_normal);
    if (u_mode == 1) {
        o_color = albedo;
        return;
    }
    vec3 toCamera = normalize(u_cameraPos - v_world);
    if (u_mode == 2) {
        float rim = 1.0 - abs(dot(n, toCamera));
        o_color = vec4(albedo.rgb * (0.7 + 0.8 * rim), albedo.a * (0.35 + 0.65 * rim * rim));
        return;
    }
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    vec3 halfway = normalize(toCamera - u_lightDir);
    float specular = pow(max(dot(n, halfway), 0.0), 32.0) * 0.15 * step(0.0, diffuse);
    vec3 lit = albedo.rgb * (u_ambient + u_lightColor * diffuse) + u_lightColor * specular;
    o_color = vec4(lit, albedo.a);
}
)"};

const ShaderSource kSky{R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)",
                        R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProj;
uniform float u_rotation;
uniform float u_exposure;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
uniform vec3 u_groundColor;
uniform vec3 u_sunColor;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 p = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w);
    float a = radians(u_rotation);
    // Turn the view direction back by the sky's rotation: the sky turns the other way round.
    d = vec3(cos(a) * d.x + sin(a) * d.z, d.y, -sin(a) * d.x + cos(a) * d.z);
    float y = d.y;
    vec3 c = y >= 0.0 ? mix(u_horizonColor, u_skyColor, pow(y, 0.45))
                      : mix(u_horizonColor, u_groundColor, pow(-y, 0.35));
    float azimuth = atan(d.x, d.z);
    float band = 0.5 + 0.5 * sin(azimuth * 5.0 + 1.7 * sin(azimuth * 3.0));
    float clouds = smoothstep(0.55, 0.95, band) * smoothstep(0.02, 0.12, y) * (1.0 - smoothstep(0.18, 0.45, y));
    c = mix(c, vec3(1.0), clouds * 0.55);
    vec3 sunDir = normalize(vec3(0.35, 0.3, 1.0));
    float s = max(dot(d, sunDir), 0.0);
    c += u_sunColor * (pow(s, 900.0) * 4.0 + pow(s, 12.0) * 0.25);
    o_color = vec4(c * u_exposure, 1.0);
}
)"};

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
    o_color = texture(u_texture, v_uv) * v_color;
}
)"};

const ShaderSource kVignette{R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)",
                             R"(
in vec2 v_uv;
uniform vec4 u_color;
uniform float u_intensity;
uniform float u_smoothness;
uniform float u_aspect;
layout(location = 0) out vec4 o_color;
void main() {
    vec2 d = (v_uv - 0.5) * 2.0;
    d.x *= min(u_aspect, 1.0);
    d.y *= min(1.0 / u_aspect, 1.0);
    float r = length(d) / 1.41421356;
    float start = 1.0 - clamp(u_intensity, 0.0, 1.0);
    float shade = smoothstep(start * 0.9, start * 0.9 + max(u_smoothness, 0.001), r) * clamp(u_intensity * 1.6, 0.0, 1.0);
    o_color = vec4(u_color.rgb, u_color.a * shade);
}
)"};

}  // namespace shaders

}  // namespace ew
