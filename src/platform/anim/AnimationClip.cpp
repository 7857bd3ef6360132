/*
 * Turns a playing time into a time within the clip, and that time into a channel's value between
 * its two neighbouring keys.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace ew {

Vec4 AnimationChannel::Sample(float t) const {
    // Keys without a partner in the other list are ignored, so no index runs past either one.
    const std::size_t n = std::min(times.size(), values.size());
    if (n == 0) return property == AnimatedProperty::Rotation ? Vec4(0, 0, 0, 1) : Vec4(0);
    if (n == 1 || t <= times.front()) return values.front();
    if (t >= times[n - 1]) return values[n - 1];
    // Finds the first key later than t: with keys at 0, 1 and 3 and t = 1.5, i is 2 and a is (1.5
    // - 1) / 2 = 0.25.
    const auto next = std::upper_bound(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(n), t);
    const std::size_t i = static_cast<std::size_t>(next - times.begin());  // 1 <= i < n
    if (interpolation == KeyInterpolation::Step) return values[i - 1];
    const float span = times[i] - times[i - 1];
    const float a = span > 0 ? (t - times[i - 1]) / span : 1.0f;
    if (property == AnimatedProperty::Rotation) {
        const Quat q = glm::slerp(glm::normalize(AnimationClip::ToQuat(values[i - 1])),
                                  glm::normalize(AnimationClip::ToQuat(values[i])), a);
        return AnimationClip::FromQuat(glm::normalize(q));
    }
    return glm::mix(values[i - 1], values[i], a);
}

Quat AnimationChannel::SampleQuat(float t) const {
    return AnimationClip::ToQuat(Sample(t));
}

float AnimationClip::LocalTime(double playingTime) const {
    if (length <= 0) return 0;
    if (!loop) return static_cast<float>(std::clamp(playingTime, 0.0, static_cast<double>(length)));
    double t = std::fmod(playingTime, static_cast<double>(length));
    // fmod keeps the sign of its dividend: with length 2, a time of 5 gives 1, while -0.5 stays
    // -0.5 and becomes 1.5 here.
    if (t < 0) t += length;
    return static_cast<float>(t);
}

}  // namespace ew
