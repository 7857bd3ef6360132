#pragma once
// The root of a UI tree: its children are laid out in reference units (1080 x 1920 by default)
// scaled to the window by the smaller of width / reference width and height / reference height,
// so a portrait layout always fits whole; the spare length of the other axis widens the canvas.
// Canvases with a higher sort order are drawn later and hit-tested first.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace ew {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    int sortOrder = 0;
    // Window size in pixels; (0, 0) takes it from the Input system (the reference resolution when
    // there is none).
    Vec2 screenSize{0, 0};

    static void DescribeFields(FieldList<Canvas>& f);

    // The window size this canvas lays out for.
    Vec2 ScreenSize() const;
    // Pixels per reference unit.
    float ScaleFactor() const;
    // The canvas's own extent in reference units (the window divided by the scale).
    Vec2 Size() const;
};

}  // namespace ew
