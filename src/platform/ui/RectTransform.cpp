/*
 * Computes a UI object's size from its anchors and can stretch it over its parent.
 */
#include "platform/ui/RectTransform.h"

namespace ew {

void RectTransform::DescribeFields(FieldList<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

void RectTransform::FillParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

// Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 1 * 200 - 20 = 180.
Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

}  // namespace ew
