/*
 * Runs a screen fade on one image's alpha. StartFade sets the starting opacity and arms the fade;
 * FixedUpdate then moves alpha until it reaches its end.
 */
#include "classic/GameOver.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiImage.h"

namespace ew {

void GameOver::DescribeFields(FieldList<GameOver>& f) {
    f.Field("time", &GameOver::time).Field("image", &GameOver::image);
}

void GameOver::Awake() {
    // An image set in the scene wins; otherwise the one on the same object is used.
    if (!image) image = gameObject().GetComponent<UiImage>();
}

void GameOver::StartFade(float t, bool fadeout) {
    time = t;
    IsFadeOut = fadeout;
    if (UiImage* img = image.Get()) img->color = Color{0, 0, 0, fadeout ? 0.0f : 1.0f};
    IsFade = true;
}

void GameOver::FixedUpdate() {
    UiImage* img = image.Get();
    if (!IsFade || !img) return;
    // One step per physics step: at 60 steps a second a fade of t takes t seconds.
    const float step = time > 0 ? 1.0f / (60.0f * time) : 1.0f;
    float& alpha = img->color.a;
    if (IsFadeOut) {
        // With time 2 the step is 1/120. An overshoot past 1 is trimmed on the following physics
        // step, which also ends the fade.
        if (alpha < 1) {
            alpha += step;
        } else {
            alpha = 1;
            SetEnabled(false);
        }
    } else {
        if (alpha > 0) {
            alpha -= step;
        } else {
            alpha = 0;
            SetEnabled(false);
        }
    }
}

}  // namespace ew
