/*
 * Moves UI objects by writing anchoredPosition from tweens that run a value from 0 to 1. Drive
 * holds the common part, and each public function supplies only the rule that turns that value
 * into a position. Start positions are read when the tween is created, not at its first step.
 */
#include "platform/ui/UiTweens.h"

#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"

namespace ew {

namespace {

// A tween over [0, 1] whose steps place the target, linked to it.
template <class Place>
Tween Drive(TweenManager& tweens, RectTransform& target, float duration, Place place) {
    RectTransform* rt = &target;
    return tweens.Value(0.0f, 1.0f, duration, [rt, place](float t) { rt->anchoredPosition = place(*rt, t); })
        .SetLink(target.gameObject());
}

}  // namespace

Tween UiPath(TweenManager& tweens, RectTransform& target, const std::vector<Vec2>& canvasPoints,
             float duration, PathType type) {
    std::vector<Vec3> points;
    // The object's present place becomes the path's first point; outside a canvas the origin
    // stands in for it.
    const Vec2 start = CanvasPointOf(target.gameObject()).value_or(Vec2{0, 0});
    points.emplace_back(start, 0.0f);
    for (const Vec2& p : canvasPoints) points.emplace_back(p, 0.0f);
    auto path = std::make_shared<const Path>(std::move(points), type, PathMode::Open, 10);
    return Drive(tweens, target, duration, [path](const RectTransform& rt, float t) {
        const Vec3 at = path->PointAt(t);
        // The canvas point is converted at each step, so the object stays on the path even if its
        // parent moves meanwhile. When no conversion is possible the position is left as it is.
        return AnchoredPositionAt(rt.gameObject(), Vec2{at.x, at.y}).value_or(rt.anchoredPosition);
    });
}

Tween UiLocalJump(TweenManager& tweens, RectTransform& target, Vec2 to, float power, int count,
                  float duration) {
    const Vec2 from = target.anchoredPosition;
    const float hopsTotal = static_cast<float>(std::max(1, count));
    return Drive(tweens, target, duration, [from, to, power, hopsTotal](const RectTransform&, float t) {
        // Each hop is a parabola peaking at power halfway; 0 where hops meet and at the end.
        const float hops = t * hopsTotal;
        // With 2 hops, t = 0.25 gives hops 0.5 and phase 0.5, so the lift is power * 4 * 0.25, the
        // full power.
        const float phase = hops - std::floor(hops);
        Vec2 p = from * (1.0f - t) + to * t;
        p.y += power * 4.0f * phase * (1.0f - phase);
        return p;
    });
}

Tween UiMoveX(TweenManager& tweens, RectTransform& target, float to, float duration) {
    const float from = target.anchoredPosition.x;
    return Drive(tweens, target, duration, [from, to](const RectTransform& rt, float t) {
        // y is read afresh at each step, so something else may change it while x moves.
        return Vec2{from * (1.0f - t) + to * t, rt.anchoredPosition.y};
    });
}

}  // namespace ew
