#pragma once
// Dims the scene and brings it back, for scene events: LightDown stops the main camera clearing
// (the last frame stays behind what is drawn), blacks out the directional light and halves the
// ambient light; LightNormal restores the colours captured when the component woke. Each acts only
// from the other mode, so a second LightDown halves nothing more.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace ew {

class LightManager : public Component {
public:
    enum class LightMode { Down = 0, Normal = 1 };

    Handle<Camera> _mainCamera;
    Handle<Light> _directionalLight;
    LightMode lightMode = LightMode::Normal;

    static void DescribeFields(FieldList<LightManager>& f) {
        f.Field("_mainCamera", &LightManager::_mainCamera)
            .Field("_directionalLight", &LightManager::_directionalLight);
    }

    void Awake() override;
    void LightDown();
    void LightNormal();

private:
    Color _ambientLightColor{};
    Color _directionalLightColor{};
};

}  // namespace ew
