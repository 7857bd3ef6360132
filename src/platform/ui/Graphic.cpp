/*
 * Combines a graphic's own colour with its state tint, leaving both unchanged.
 */
#include "platform/ui/Graphic.h"

namespace ew {

Color MultiplyColors(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Graphic::DrawColor() const {
    return MultiplyColors(color, stateTint_);
}

}  // namespace ew
