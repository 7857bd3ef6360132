/*
 * Runs the warning as nested sequences: ChangeColor loops and starts BlackRed and RedBlack in
 * turn, and both pass their end points to Fade, which writes the vignette frame by frame. They
 * share stopFlg, which the loop and the fades test between waits.
 */
#include "presentation/OverridePostProcess.h"

#include "audio/AudioManager.h"
#include "foundation/ClassicConst.h"
#include "platform/core/World.h"

namespace ew {

void OverridePostProcess::ScreenColorChange() {
    // Cleared first, because ChangeColor tests it before its first pass.
    stopFlg = false;
    StartSequence(ChangeColor());
}

void OverridePostProcess::StopFlgON() {
    stopFlg = true;
    PostProcessVolume* profile = volume.Get();
    if (!profile) return;
    // The rest values are written here because a running Fade leaves its loop on stopFlg without
    // writing again.
    profile->vignetteEnabled = true;
    profile->vignetteColor = kRestColor;
    profile->vignetteIntensity = kRestIntensity;
}

Task OverridePostProcess::ChangeColor() {
    while (!stopFlg) {
        if (AudioManager* audio = AudioManager::Instance(world()))
            audio->PlaySE(ClassicConst::ALERT_SE, ClassicConst::ALERT_SE_VOLUME, 0);
        StartSequence(BlackRed());
        co_await Seconds(kChangeSeconds);
        // If the stop came during the first wait, this fade still starts, but it only sets the
        // enabled flag and ends.
        StartSequence(RedBlack());
        co_await Seconds(kChangeSeconds);
    }
}

Task OverridePostProcess::BlackRed() {
    return Fade(kRestColor, kRestIntensity, kWarnColor, kWarnIntensity);
}

Task OverridePostProcess::RedBlack() {
    return Fade(kWarnColor, kWarnIntensity, kRestColor, kRestIntensity);
}

Task OverridePostProcess::Fade(Color from, float fromIntensity, Color to, float toIntensity) {
    // The profile is taken anew at each use: the scene may swap the volume's object.
    if (PostProcessVolume* profile = volume.Get()) profile->vignetteEnabled = true;
    const double end = world().time().time() + kChangeSeconds;
    const Color delta{to.r - from.r, to.g - from.g, to.b - from.b, 0};
    const float deltaIntensity = toIntensity - fromIntensity;
    Color color = from;
    float intensity = fromIntensity;
    while (world().time().time() < end && !stopFlg) {
        // This is the frame's share of the swing: a 0.1 s frame adds 0.1 / 0.5, or 0.2 of the
        // difference.
        const float step = world().time().deltaTime() / kChangeSeconds;
        color.r += step * delta.r;
        color.g += step * delta.g;
        color.b += step * delta.b;
        color.a = 1;
        intensity += step * deltaIntensity;
        if (PostProcessVolume* profile = volume.Get()) {
            profile->vignetteColor = color;
            profile->vignetteIntensity = intensity;
        }
        co_await NextFrame();
    }
}

}  // namespace ew
