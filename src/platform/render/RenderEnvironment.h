#pragma once
// Scene data for what the Renderer holds once: the ambient colour and the sky. When it is enabled
// it sets the Renderer's ambient light and, with proceduralSky, a new procedural sky material
// ("_Rotation" = skyRotation); code changes both on the Renderer afterwards. With skyRotationSpeed
// it turns the Renderer's sky by that many degrees per second of game time.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class RenderEnvironment : public Component {
public:
    Color ambientLight{0.4f, 0.42f, 0.48f, 1};
    bool proceduralSky = true;
    float skyRotation = 0;
    float skyRotationSpeed = 0;
    float skyExposure = 1;
    Color skyColor{0.22f, 0.45f, 0.85f, 1};
    Color horizonColor{0.85f, 0.88f, 0.95f, 1};
    Color groundColor{0.35f, 0.32f, 0.30f, 1};

    static void DescribeFields(FieldList<RenderEnvironment>& f) {
        f.Field("ambientLight", &RenderEnvironment::ambientLight)
            .Field("proceduralSky", &RenderEnvironment::proceduralSky)
            .Field("skyRotation", &RenderEnvironment::skyRotation)
            .Field("skyRotationSpeed", &RenderEnvironment::skyRotationSpeed)
            .Field("skyExposure", &RenderEnvironment::skyExposure)
            .Field("skyColor", &RenderEnvironment::skyColor)
            .Field("horizonColor", &RenderEnvironment::horizonColor)
            .Field("groundColor", &RenderEnvironment::groundColor);
    }

    void OnEnable() override;
    void Update() override;
};

}  // namespace ew
