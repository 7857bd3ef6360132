#pragma once
// A fireplace (tag "FirePlace", the tap target, on its solid body): fire lights it for good, showing
// its flame and enabling its box volume (tagged "FirePlaceVolume": red slimes that enter it head for
// the fireplace). Nothing puts it out.
#include <optional>

#include "foundation/FireTarget.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class BoxCollider;

class Fireplace : public Component, public FireTarget {
public:
    // Stage data.
    Handle<GameObject> _fireFX;   // inactive until lit
    Handle<BoxCollider> _volume;  // disabled until lit
    bool _fire = false;

    void Fire();
    bool FireState() const { return _fire; }
    void CatchFire(std::optional<Vec3>) override { Fire(); }

    static void DescribeFields(FieldList<Fireplace>& f);

    void Start() override;
};

}  // namespace ew
