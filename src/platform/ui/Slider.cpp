/*
 * Holds a number within a range and moves the fill and handle anchors to show it. Pointer input
 * becomes a fraction of the rectangle in FollowPointer and goes through SetValue, which notifies
 * listeners; SetRange and SetValueWithoutNotify do not. Both ways store the value through Set,
 * which clamps it and updates the visuals.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace ew {

void Slider::DescribeFields(FieldList<Slider>& f) {
    DescribeSelectable(f);
    f.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Enum("direction", &Slider::direction,
              {{"LeftToRight", Direction::LeftToRight},
               {"RightToLeft", Direction::RightToLeft},
               {"BottomToTop", Direction::BottomToTop},
               {"TopToBottom", Direction::TopToBottom}})
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::Awake() {
    // Puts a range loaded from scene data in order and brings value and visuals in line with it,
    // without running handlers.
    SetRange(minValue, maxValue);
}

float Slider::Clamp(float v) const {
    // The limits are public fields and may be reversed since the last SetRange; std::clamp needs
    // them in order.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp, so it falls back to the lower limit, as do both
    // infinities.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetRange(float min, float max) {
    minValue = std::min(min, max);
    maxValue = std::max(min, max);
    // Shrinks the range to whole limits, so rounding cannot leave it: 0.5 to 3.7 becomes 1 to 3.
    // When no whole number lies inside, as in 1.2 to 1.8, both limits become 2.
    if (wholeNumbers) {
        minValue = std::ceil(minValue);
        maxValue = std::max(minValue, std::floor(maxValue));
    }
    SetValueWithoutNotify(value_);
}

float Slider::normalizedValue() const {
    // An empty range gives 0 instead of dividing by zero.
    return maxValue != minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

bool Slider::Set(float v) {
    const float clamped = Clamp(v);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even when the value is unchanged, because a new range moves the same value to another
    // fraction.
    UpdateVisuals();
    return changed;
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v);
}

void Slider::SetValue(float v) {
    if (!Set(v)) return;
    const auto handlers = handlers_;  // a handler may add or remove handlers
    for (const auto& h : handlers) h(value_);
    InvokeAll(onValueChanged, gameObject());
}

void Slider::FollowPointer(Vec2 point, const UiRect& rect) {
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight:
            t = rect.width > 0 ? (point.x - rect.x) / rect.width : 0;
            break;
        case Direction::RightToLeft:
            t = rect.width > 0 ? (rect.right() - point.x) / rect.width : 0;
            break;
        case Direction::BottomToTop:
            // Window y runs down, so the distance is taken from the bottom edge: bottom 300,
            // height 200 and pointer at 250 give 0.25.
            t = rect.height > 0 ? (rect.bottom() - point.y) / rect.height : 0;
            break;
        case Direction::TopToBottom:
            t = rect.height > 0 ? (point.y - rect.y) / rect.height : 0;
            break;
    }
    // Dragging past either end holds the value at that end.
    SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    // Canvas units run y up, so "top to bottom" fills from the top: the reversed vertical case.
    if (RectTransform* fill = fillRect.Get()) {
        // A reversed fill grows from the far end: t = 0.3 spans anchors 0.7 to 1.
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
    }
}

}  // namespace ew
