#pragma once
// The red screen warning: while it runs the vignette of a post-processing volume swings from
// black at 0.55 to red at 0.65 and back once a second, with the alert sound at each swing to red.
// StopFlgON ends it at once and leaves the vignette black at 0.55, whatever step it was in; a
// colour change in progress stops at its next frame. Only the vignette's enabled flag, colour and
// intensity are changed.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/render/PostProcessVolume.h"

namespace ew {

class OverridePostProcess : public Component {
public:
    static constexpr Color kRestColor{0, 0, 0, 1};
    static constexpr float kRestIntensity = 0.55f;
    static constexpr Color kWarnColor{1, 0, 0, 1};
    static constexpr float kWarnIntensity = 0.65f;
    static constexpr float kChangeSeconds = 0.5f;

    Handle<PostProcessVolume> volume;
    bool stopFlg = false;

    static void DescribeFields(FieldList<OverridePostProcess>& f) {
        f.Field("volume", &OverridePostProcess::volume).Field("stopFlg", &OverridePostProcess::stopFlg);
    }

    void ScreenColorChange();
    void StopFlgON();
    void StopFlgOFF() { stopFlg = false; }
    void ScreenColorReset() { StopFlgON(); }

    Task ChangeColor();
    Task BlackRed();
    Task RedBlack();

private:
    Task Fade(Color from, float fromIntensity, Color to, float toIntensity);
};

}  // namespace ew
