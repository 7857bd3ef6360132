/*
 * Fits a reference layout into the actual screen with one scale for both axes, so that the whole
 * reference area stays visible.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace ew {

void Canvas::DescribeFields(FieldList<Canvas>& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("screenSize", &Canvas::screenSize);
}

Vec2 Canvas::ScreenSize() const {
    if (screenSize.x > 0 && screenSize.y > 0) return screenSize;
    if (const Input* input = world().GetSystem<Input>();
        input && input->ScreenWidth() > 0 && input->ScreenHeight() > 0)
        return {static_cast<float>(input->ScreenWidth()), static_cast<float>(input->ScreenHeight())};
    return referenceResolution;
}

float Canvas::ScaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const Vec2 screen = ScreenSize();
    // The smaller ratio wins: a 1920x1080 reference on a 2400x1080 screen gets min(1.25, 1) = 1,
    // so Size returns 2400x1080, with the spare room on the wide axis.
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

Vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return scale > 0 ? ScreenSize() / scale : Vec2{0, 0};
}

}  // namespace ew
