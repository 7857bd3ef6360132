#pragma once
// The battle's main camera follows the own walker at part of its height and sideways position
// (x × 0.3, y × 0.8), its z its own. A fresh target puts the camera at the walker's own x and y for
// one frame; the next frame moves it to the weighted position.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ew {

class VsCamera : public Component {
public:
    static constexpr float weightX = 0.3f;
    static constexpr float weightY = 0.8f;

    Handle<GameObject> parent;
    std::vector<Handle<GameObject>> parents;
    Vec3 camPos{0, 0, 0};

    static void DescribeFields(FieldList<VsCamera>&) {}

    // Takes this device's walker (tagged "PlayerBody", VersusLink::IsMine) as the target.
    void SetObject2ConstraintSource();
    void LateUpdate() override;
};

}  // namespace ew
