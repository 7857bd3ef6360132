/*
 * Turns a string into textured quads, laying it out again only when something the layout depends
 * on has changed. Draw converts the canvas units to pixels, gets glyph quads from Layout and hands
 * them to the builder with the atlas image, outline copies first so that the text covers them.
 */
#include "platform/ui/Text.h"

#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/UiDrawBuilder.h"
#include "platform/ui/UiTree.h"

namespace ew {

void Text::DescribeFields(FieldList<Text>& f) {
    f.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Enum("alignment", &Text::alignment,
              {{"UpperLeft", TextAnchor::UpperLeft},
               {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight},
               {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter},
               {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft},
               {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight}})
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
}

// The font must not be null, which Draw checks first. The reference points into the cache, so the
// next call may overwrite what it refers to.
const TextLayoutResult& Text::Layout(UiDrawContext& context, const UiRect& rect,
                                     const TextStyle& style) const {
    LayoutCache& c = cache_;
    // The atlas version is part of the key: when another text makes the atlas grow or start over,
    // this one is laid out again on its next draw, with fresh UVs.
    if (c.font != context.font || c.atlas != &context.atlas ||
        c.atlasLayout != context.atlas.layoutVersion() || !(c.rect == rect) || !(c.style == style) ||
        c.text != text) {
        // Recorded before the layout: if its own glyphs grew the atlas, its first UVs are stale too.
        c.atlasLayout = context.atlas.layoutVersion();
        c.layout = LayoutText(*context.font, context.atlas, text, rect, style);
        c.text = text;
        c.rect = rect;
        c.style = style;
        c.font = context.font;
        c.atlas = &context.atlas;
    }
    return c.layout;
}

void Text::Draw(UiDrawContext& context, const UiNode& node) const {
    if (!context.font || text.empty()) return;
    TextStyle style;
    // Layout works in window pixels: fontSize 40 at 0.5 pixels per unit gives 20.
    style.pixelHeight = fontSize * node.pixelsPerUnit.y;
    style.alignment = alignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    const TextLayoutResult& layout = Layout(context, node.rect, style);
    // Only ever lowers the flag, so one incomplete text marks the whole context.
    context.complete = context.complete && layout.complete;
    const ImagePtr atlas = context.atlas.image();
    const float outline = outlineWidth * node.pixelsPerUnit.y;
    if (outline > 0) {
        // Takes just the alpha of the text's drawn colour: at alpha 0.5 an opaque outline is also
        // drawn at 0.5, while its hue ignores the text's colour and tint.
        const Color c = MultiplyColors(outlineColor, Color{1, 1, 1, DrawColor().a});
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                for (const GlyphQuad& q : layout.glyphs) {
                    // A copy, because the cached quads are used for the other offsets and for
                    // later draws.
                    UiRect r = q.rect;
                    r.x += static_cast<float>(dx) * outline;
                    r.y += static_cast<float>(dy) * outline;
                    context.builder.Quad(atlas, r, q.uvMin, q.uvMax, c);
                }
            }
        }
    }
    for (const GlyphQuad& q : layout.glyphs)
        context.builder.Quad(atlas, q.rect, q.uvMin, q.uvMax, DrawColor());
}

}  // namespace ew
