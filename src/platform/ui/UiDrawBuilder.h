#pragma once
// Appends tinted quads to a UiDrawList, merging consecutive quads of one image into one command.
#include "platform/core/Math.h"
#include "platform/render/Image.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

namespace ew {

class UiDrawBuilder {
public:
    explicit UiDrawBuilder(UiDrawList& list) : list_(list) {}

    // uvMin/uvMax: the image's corners the rectangle's top-left and bottom-right show.
    // Quads with no area or a colour of alpha 0 add nothing.
    void Quad(const ImagePtr& image, const UiRect& rect, Vec2 uvMin, Vec2 uvMax, Color color);
    void Quad(const ImagePtr& image, const UiRect& rect, Color color) {
        Quad(image, rect, {0, 0}, {1, 1}, color);
    }

private:
    UiDrawList& list_;
};

}  // namespace ew
