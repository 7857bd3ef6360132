#pragma once
// Where a UI object sits inside its parent's rectangle. Units are the canvas's reference units,
// y up, (0, 0) the parent's bottom-left corner: the anchors are fractions of the parent's
// rectangle; when they coincide the object has the size sizeDelta, otherwise sizeDelta is added
// to the anchored span. The pivot (a fraction of the object's own rectangle) sits at the anchor
// point moved by anchoredPosition, and the Transform's local scale (x, y) scales the object and
// its children about the pivot. Rotation is not applied. An object under a canvas without a
// RectTransform fills its parent.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace ew {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    static void DescribeFields(FieldList<RectTransform>& f);

    // Stretches over the whole parent.
    void FillParent();
    // The width and height the object gets inside a parent of parentSize, before scale.
    Vec2 SizeIn(Vec2 parentSize) const;
};

}  // namespace ew
