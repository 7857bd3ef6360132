#pragma once
// The full-screen fade of a Classic stage: a black image whose opacity moves by one step per physics
// step towards black (fade out) or clear (fade in), then the controller disables itself.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class UiImage;

class GameOver : public Component {
public:
    void StartFade(float t, bool fadeout);

    bool IsFade = false;
    bool IsFadeOut = false;
    float time = 0;
    Handle<UiImage> image;

    static void DescribeFields(FieldList<GameOver>& f);

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace ew
