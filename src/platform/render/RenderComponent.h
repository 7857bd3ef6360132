#pragma once
// The base of everything that draws (MeshRenderer, LineRenderer, ParticleSystem): its materials,
// and the scene-file fields that build its first material when code gives it none.
//
// Shared and own materials: sharedMaterial() is the material as given, possibly used by many
// renderers; material() makes this renderer its own copy on first use (keeping it afterwards),
// so code can tint one object without changing the others.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/ProceduralTexture.h"

namespace ew {

class RenderComponent : public Component {
public:
    // Fields of the material built from scene data.
    Color color{1, 1, 1, 1};
    ShaderKind shader = ShaderKind::Lit;
    RenderMode renderMode = RenderMode::Opaque;
    ProceduralTexture texture = ProceduralTexture::None;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};

    template <class T>
    static void DescribeMaterialFields(FieldList<T>& f) {
        f.Field("color", &RenderComponent::color)
            .Enum("shader", &RenderComponent::shader,
                  {{"Lit", ShaderKind::Lit},
                   {"Unlit", ShaderKind::Unlit},
                   {"Ghost", ShaderKind::Ghost},
                   {"ProceduralSky", ShaderKind::ProceduralSky}})
            .Enum("renderMode", &RenderComponent::renderMode,
                  {{"Opaque", RenderMode::Opaque},
                   {"Transparent", RenderMode::Transparent},
                   {"Additive", RenderMode::Additive}})
            .Enum("texture", &RenderComponent::texture,
                  {{"None", ProceduralTexture::None},
                   {"Checker", ProceduralTexture::Checker},
                   {"Stripes", ProceduralTexture::Stripes},
                   {"SoftDisc", ProceduralTexture::SoftDisc}})
            .Field("textureScale", &RenderComponent::textureScale)
            .Field("textureOffset", &RenderComponent::textureOffset);
    }

    // The first material (built from the fields if none was given).
    const MaterialPtr& sharedMaterial();
    // Replaces every material by this one (every sub-mesh draws with it).
    void SetSharedMaterial(MaterialPtr material);
    const std::vector<MaterialPtr>& sharedMaterials();
    void SetSharedMaterials(std::vector<MaterialPtr> materials);

    // This renderer's own copy of its first material, made on first use.
    Material& material();
    // Own copies of every material.
    const std::vector<MaterialPtr>& materials();
    // Whether slot i holds a copy made by material()/materials().
    bool IsMaterialCopy(std::size_t i) const { return i < owned_.size() && owned_[i]; }
    // Drops the copies: the slots go back to the shared materials they were copied from.
    void DestroyMaterialCopies();

    // The material of sub-mesh i: the last one when there are fewer materials than sub-meshes.
    const Material* MaterialFor(std::size_t subMesh);

protected:
    // The material built from the fields; subclasses may adjust its defaults.
    virtual MaterialPtr BuildDefaultMaterial() const;

private:
    void EnsureMaterials();
    std::vector<MaterialPtr> materials_;
    std::vector<MaterialPtr> originals_;  // what each copy was made from
    std::vector<bool> owned_;
};

}  // namespace ew
