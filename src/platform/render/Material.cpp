/*
 * Builds materials, plain or preset, and keeps their named float and colour properties in two
 * maps. Setting a property adds it or overwrites it, and reading an absent one gives a default
 * without adding it. The name "_Color" bypasses the colour map and reaches the color field, so
 * both routes see the same value.
 */
#include "platform/render/Material.h"

namespace ew {

namespace {
constexpr std::string_view kMainColor = "_Color";
}

Material::Material(ShaderKind shaderKind, Color c) : shader(shaderKind), color(c) {}

std::shared_ptr<Material> Material::Create(ShaderKind shaderKind, Color c) {
    return std::make_shared<Material>(shaderKind, c);
}

std::shared_ptr<Material> Material::CreateGhost(Color tint) {
    auto m = Create(ShaderKind::Ghost, tint);
    m->name = "Ghost";
    m->renderMode = RenderMode::Transparent;
    return m;
}

std::shared_ptr<Material> Material::CreateProceduralSky() {
    auto m = Create(ShaderKind::ProceduralSky);
    m->name = "Procedural Sky";
    // Set after Create, as are the properties below, so a caller can still override each of them
    // on the returned material.
    m->cullBackFaces = false;
    m->SetFloat("_Rotation", 0);
    m->SetFloat("_Exposure", 1);
    m->SetColor("_SkyColor", {0.22f, 0.45f, 0.85f, 1});
    m->SetColor("_HorizonColor", {0.85f, 0.88f, 0.95f, 1});
    m->SetColor("_GroundColor", {0.35f, 0.32f, 0.30f, 1});
    m->SetColor("_SunColor", {1.0f, 0.95f, 0.8f, 1});
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor duplicates both property maps but only the pointer to the texture,
    // whose Image is const.
    return std::make_shared<Material>(*this);
}

void Material::SetFloat(std::string_view property, float value) {
    // The map's std::less<> lets find compare a string_view directly, so a std::string is built
    // only when the property is new.
    if (auto it = floats_.find(property); it != floats_.end()) {
        it->second = value;
    } else {
        floats_.emplace(std::string(property), value);
    }
}

float Material::GetFloat(std::string_view property) const {
    const auto it = floats_.find(property);
    // A stored 0 and an absent property look alike here; HasFloat tells them apart.
    return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasFloat(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == kMainColor) {
        color = value;
    } else if (auto it = colors_.find(property); it != colors_.end()) {
        it->second = value;
    } else {
        colors_.emplace(std::string(property), value);
    }
}

Color Material::GetColor(std::string_view property) const {
    if (property == kMainColor) return color;
    const auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

bool Material::HasColor(std::string_view property) const {
    return property == kMainColor || colors_.find(property) != colors_.end();
}

}  // namespace ew
