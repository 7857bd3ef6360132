#pragma once
// A UTF-8 text drawn with the UI system's TrueType font. fontSize and outlineWidth are canvas
// units: fontSize is the height of a line from ascent to descent; the outline is the text
// repeated in outlineColor at eight offsets of outlineWidth under the text.
#include <cstdint>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace ew {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;

    static void DescribeFields(FieldList<Text>& f);

    void Draw(UiDrawContext& context, const UiNode& node) const override;

private:
    // The last layout, reused while the text, its rectangle, style, font and atlas stay the same.
    struct LayoutCache {
        std::string text;
        UiRect rect;
        TextStyle style;
        const Font* font = nullptr;
        const GlyphAtlas* atlas = nullptr;
        std::uint64_t atlasLayout = 0;
        TextLayoutResult layout;
    };
    const TextLayoutResult& Layout(UiDrawContext& context, const UiRect& rect, const TextStyle& style) const;

    mutable LayoutCache cache_;
};

}  // namespace ew
