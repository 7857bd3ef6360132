#pragma once
// Lines and glyph quads of a UTF-8 text inside a rectangle: '\n' breaks a line, long lines wrap at
// spaces (a word longer than the line breaks between characters), and the block is aligned in
// nine ways. Text that does not fit overflows the rectangle rather than being cut.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace ew {

class Font;
class GlyphAtlas;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    float pixelHeight = 32;  // ascent to descent of a line, in pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;  // multiplies the font's line height
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct GlyphQuad {
    UiRect rect;
    Vec2 uvMin{}, uvMax{};
};

struct TextLayoutResult {
    std::vector<GlyphQuad> glyphs;
    int lineCount = 0;
    Vec2 size{0, 0};       // the widest line and the block's height, pixels
    bool complete = true;  // false when a glyph did not fit into the atlas
};

TextLayoutResult LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view text, const UiRect& rect,
                            const TextStyle& style);

}  // namespace ew
