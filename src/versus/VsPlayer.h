#pragma once
// The ghost of the other player's walker in the versus battle. Part of every character prefab and
// switched off there; the walker's controller switches it on for a walker another device owns.
// When it starts it takes the walker's NetworkView and, unless the view is this device's, turns
// the walker into a ghost (Ghost): its capsule no longer collides, its PlayerManager stops, every
// renderer of the walker and below draws with ghostMat, and its rigid body goes. The ghost then only
// follows the owner's streams (position and animation come through the networked views). Renderers
// that appear later (the part models load asynchronously) get the material as they come.
#include <cstddef>

#include "platform/assets/AssetRequest.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

namespace ew {

class NetworkView;

class VsPlayer : public Component {
public:
    AssetRef ghostMat;  // a "material" asset: the see-through look of the other player's walker

    static void DescribeFields(FieldList<VsPlayer>& f) { f.Field("ghostMat", &VsPlayer::ghostMat); }

    void Start() override;
    void LateUpdate() override;

    // Turns the walker into a ghost unless its view belongs to this device.
    void Ghost();
    bool IsGhost() const { return isGhost_; }

private:
    void GiveGhostMaterial();

    Handle<NetworkView> view;
    AssetRequest<Material> ghostRequest_;
    MaterialPtr ghostMaterial_;
    std::size_t renderersGiven_ = 0;  // renderers below the walker when the material was last given
    bool isGhost_ = false;
};

}  // namespace ew
