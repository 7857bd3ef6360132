#pragma once
// A full-screen vignette: the screen's edges shaded towards `vignetteColor`. The Renderer uses the
// first active, enabled volume whose vignette is on; code overrides the three values at run time.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class PostProcessVolume : public Component {
public:
    bool vignetteEnabled = false;
    Color vignetteColor{0, 0, 0, 1};
    float vignetteIntensity = 0.45f;  // 0: none; 1: the shade reaches the centre
    float vignetteSmoothness = 0.4f;  // width of the fade from clear to shaded

    static void DescribeFields(FieldList<PostProcessVolume>& f) {
        f.Field("vignetteEnabled", &PostProcessVolume::vignetteEnabled)
            .Field("vignetteColor", &PostProcessVolume::vignetteColor)
            .Field("vignetteIntensity", &PostProcessVolume::vignetteIntensity)
            .Field("vignetteSmoothness", &PostProcessVolume::vignetteSmoothness);
    }
};

}  // namespace ew
