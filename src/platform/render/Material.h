#pragma once
// How a surface is drawn: a shader, a colour with alpha, an optional texture with scale and offset,
// opaque or blended, and named float and colour properties ("_Rotation" of the sky).
//
// Materials are shared by pointer: changing a shared one changes every renderer that uses it.
// MeshRenderer::material() gives a renderer its own copy to tint (see there).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace ew {

enum class ShaderKind {
    Lit,            // the directional light and the ambient colour
    Unlit,          // colour x texture only
    Ghost,          // see-through, brighter at the silhouette; always blended
    ProceduralSky,  // the sky behind everything: a gradient, a sun and bands turning with "_Rotation"
};

enum class RenderMode {
    Opaque,       // depth-written, drawn first
    Transparent,  // alpha-blended, drawn after the opaque ones, back to front
    Additive,     // added to what is behind, drawn with the transparent ones
};

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = {});

    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, Color color = {});
    // The see-through material of a ghost: tinted, blended, writes no depth.
    static std::shared_ptr<Material> CreateGhost(Color tint = {0.55f, 0.8f, 1.0f, 0.35f});
    // The procedural sky with "_Rotation" 0 (degrees about the vertical axis) and "_Exposure" 1, and
    // the colours "_SkyColor", "_HorizonColor", "_GroundColor" and "_SunColor".
    static std::shared_ptr<Material> CreateProceduralSky();

    // A copy that shares nothing mutable with this one (the texture's pixels are read only).
    std::shared_ptr<Material> Clone() const;

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    RenderMode renderMode = RenderMode::Opaque;
    Color color;
    ImagePtr mainTexture;  // null: plain colour
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    bool cullBackFaces = true;

    // Named properties. "_Color" is `color` itself.
    void SetFloat(std::string_view property, float value);
    // 0 for a property the material does not have.
    float GetFloat(std::string_view property) const;
    bool HasFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    // White for a colour the material does not have.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

    bool IsBlended() const { return renderMode != RenderMode::Opaque || shader == ShaderKind::Ghost; }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace ew
