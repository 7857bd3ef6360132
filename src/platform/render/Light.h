#pragma once
// A directional light: shines along its object's +Z. The Renderer uses the first active, enabled
// one; switch a light off with SetEnabled(false) (or by deactivating its object).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class Light : public Component {
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;

    static void DescribeFields(FieldList<Light>& f) {
        f.Field("color", &Light::color).Field("intensity", &Light::intensity);
    }

    Vec3 Direction() const;
};

}  // namespace ew
