#include "versus/VsPlayer.h"

#include "classic/PlayerManager.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponent.h"

namespace ew {

void VsPlayer::Start() {
    view = gameObject().GetComponent<NetworkView>();
    Ghost();
}

void VsPlayer::Ghost() {
    // Without a view the walker is not networked; with one of this device it is the own walker.
    const NetworkView* v = view.Get();
    if (isGhost_ || !v || v->IsMine()) return;
    isGhost_ = true;
    // 1. It touches nothing here.
    if (auto* capsule = gameObject().GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    // 2. It neither walks nor reacts here.
    if (auto* walker = gameObject().GetComponent<PlayerManager>()) walker->SetEnabled(false);
    // 3. The see-through look, once the material has loaded.
    if (AssetCatalogue* catalogue = world().GetSystem<AssetCatalogue>(); catalogue && !ghostMat.empty()) {
        ghostRequest_ = catalogue->LoadAsset<Material>(ghostMat.key);
        ghostRequest_.Completed([self = Handle<VsPlayer>(this)](const AssetRequest<Material>& r) {
            VsPlayer* me = self.Get();
            if (!me) return;
            if (!r.Succeeded()) {
                me->world().Log("VsPlayer on " + me->gameObject().Path() + ": " + r.error());
                return;
            }
            me->ghostMaterial_ = r.result()->Clone();
            me->renderersGiven_ = 0;
            me->GiveGhostMaterial();
        });
    }
    // 4. Nothing of physics is left to move it.
    if (auto* body = gameObject().GetComponent<Rigidbody>()) world().Destroy(*body);
}

void VsPlayer::LateUpdate() {
    if (isGhost_ && ghostMaterial_) GiveGhostMaterial();
}

void VsPlayer::GiveGhostMaterial() {
    const auto renderers = gameObject().GetComponentsInChildren<RenderComponent>(true);
    if (renderers.size() == renderersGiven_) return;
    for (RenderComponent* r : renderers) r->SetSharedMaterial(ghostMaterial_);
    renderersGiven_ = renderers.size();
}

}  // namespace ew
