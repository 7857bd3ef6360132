#pragma once
// A burnable furnishing (tag "InteriorCanFire"). Fire spawns one flame at the tap point, or at the
// furnishing itself when fire comes without a point; the tap dispatch then tints it black and
// removes it.
#include <optional>

#include "foundation/FireTarget.h"
#include "platform/assets/PrefabTemplate.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class Interior : public Component, public FireTarget {
public:
    AssetRef effectFire3;  // stage data
    bool isFire = false;

    void SetFireFlg(std::optional<Vec3> pos);
    void CatchFire(std::optional<Vec3> tapPoint) override { SetFireFlg(tapPoint); }

    static void DescribeFields(FieldList<Interior>& f) {
        f.Field("effectFire3", &Interior::effectFire3).Field("isFire", &Interior::isFire);
    }

    void Start() override { effect_.Take(world(), effectFire3); }

private:
    PrefabTemplate effect_;
};

}  // namespace ew
