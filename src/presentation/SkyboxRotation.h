#pragma once
// Turns the scene's sky 1 degree per second of game time: each frame the sky material's
// "_Rotation" is set to the game time since the start times SKYROTATION_PER_SECOND, so the angle
// follows the clock rather than adding up frame steps. A scene without a sky is left alone.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class SkyboxRotation : public Component {
public:
    static constexpr float SKYROTATION_PER_SECOND = 1.0f;

    static void DescribeFields(FieldList<SkyboxRotation>&) {}

    void Update() override;
};

}  // namespace ew
