/*
 * Manages a renderer's material slots in three vectors of equal length: the material in use, the
 * shared one a copy was made from, and whether the slot holds a copy. EnsureMaterials fills them
 * on first need, so code that calls it can rely on slot 0. material() and materials() put clones
 * in, DestroyMaterialCopies puts the originals back, and SetSharedMaterials starts afresh.
 */
#include "platform/render/RenderComponent.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace ew {

MaterialPtr RenderComponent::BuildDefaultMaterial() const {
    auto m = Material::Create(shader, color);
    // Ghost left at Opaque becomes Transparent; Ghost with Additive stays Additive.
    m->renderMode = shader == ShaderKind::Ghost && renderMode == RenderMode::Opaque ? RenderMode::Transparent
                                                                                    : renderMode;
    if (texture != ProceduralTexture::None) {
        const Renderer* renderer = world().GetSystem<Renderer>();
        m->mainTexture = renderer ? renderer->BuiltinTexture(texture) : MakeProceduralTexture(texture);
    }
    m->mainTextureScale = textureScale;
    m->mainTextureOffset = textureOffset;
    return m;
}

void RenderComponent::EnsureMaterials() {
    // Once a slot exists the fields are not read again, so changing color later leaves the
    // material as it is.
    if (!materials_.empty()) return;
    materials_.push_back(BuildDefaultMaterial());
    originals_.assign(1, nullptr);
    owned_.assign(1, false);
}

const MaterialPtr& RenderComponent::sharedMaterial() {
    EnsureMaterials();
    return materials_.front();
}

void RenderComponent::SetSharedMaterial(MaterialPtr m) {
    SetSharedMaterials({std::move(m)});
}

const std::vector<MaterialPtr>& RenderComponent::sharedMaterials() {
    EnsureMaterials();
    return materials_;
}

void RenderComponent::SetSharedMaterials(std::vector<MaterialPtr> list) {
    // Later materials move up: {a, null, b} becomes {a, b}, and sub-mesh 1 draws with b. If
    // nothing remains, EnsureMaterials builds the default.
    std::erase(list, nullptr);
    materials_ = std::move(list);
    originals_.assign(materials_.size(), nullptr);
    owned_.assign(materials_.size(), false);
    EnsureMaterials();
}

Material& RenderComponent::material() {
    EnsureMaterials();
    if (!owned_[0]) {
        originals_[0] = materials_[0];
        materials_[0] = materials_[0]->Clone();
        owned_[0] = true;
    }
    return *materials_[0];
}

const std::vector<MaterialPtr>& RenderComponent::materials() {
    EnsureMaterials();
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        // Cloning again would drop edits made to the copy and replace the stored original with it.
        if (owned_[i]) continue;
        originals_[i] = materials_[i];
        materials_[i] = materials_[i]->Clone();
        owned_[i] = true;
    }
    return materials_;
}

void RenderComponent::DestroyMaterialCopies() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (!owned_[i]) continue;
        materials_[i] = originals_[i];
        originals_[i] = nullptr;
        owned_[i] = false;
    }
}

const Material* RenderComponent::MaterialFor(std::size_t subMesh) {
    EnsureMaterials();
    return materials_[std::min(subMesh, materials_.size() - 1)].get();
}

}  // namespace ew
