#pragma once
// A rectangle in window pixels, origin top-left, y down.
#include "platform/core/Math.h"

namespace ew {

struct UiRect {
    float x = 0;  // left edge
    float y = 0;  // top edge
    float width = 0;
    float height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Left and top edges inclusive, right and bottom exclusive, so neighbours never both contain a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace ew
