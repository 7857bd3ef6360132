#pragma once
// A value between minValue and maxValue set by pressing and dragging along the slider's
// rectangle. fillRect (anchors stretched to the value) and handleRect (anchored at the value)
// show it. Without a handle and not interactable it is a progress bar.
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiCall.h"

namespace ew {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    std::vector<UiCall> onValueChanged;  // bound in scene data; run after the code handlers

    static void DescribeFields(FieldList<Slider>& f);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); handlers run when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Re-clamps the value into the new range (a reversed range is taken the right way round).
    void SetRange(float min, float max);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void AddListener(std::function<void(float)> handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }

    void Awake() override;
    void OnPointerDown(Vec2 point, const UiRect& rect) override { FollowPointer(point, rect); }
    void OnDrag(Vec2 point, const UiRect& rect) override { FollowPointer(point, rect); }

private:
    float Clamp(float v) const;
    void FollowPointer(Vec2 point, const UiRect& rect);
    void UpdateVisuals();
    bool Set(float v);

    float value_ = 0;
    std::vector<std::function<void(float)>> handlers_;
};

}  // namespace ew
