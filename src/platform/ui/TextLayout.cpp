/*
 * Breaks UTF-8 text into lines and places a textured quad for each visible glyph. LayoutText
 * decodes the text, maps it to glyph indices and lets Measurer sum their widths; WrapParagraph
 * uses those sums to split each paragraph. The lines are then aligned in the rectangle, and the
 * atlas supplies the glyphs. Code points, glyph indices and Measurer entries share one index, so
 * their arrays must stay the same length.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Utf8.h"

namespace ew {

namespace {

// Glyphs are rasterised at whole pixel sizes up to this; larger text stretches them.
constexpr int kLargestRasterSize = 256;

// A half-open range of indices into the decoded text, with its width in pixels.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // without trailing spaces
    float width = 0;
};

// Widths of runs of glyphs in constant time: the advances and kernings are summed once.
class Measurer {
public:
    Measurer(const Font& font, const std::vector<int>& glyphs, float scale)
        : kerning_(glyphs.size(), 0.0f), sums_(glyphs.size() + 1, 0.0f) {
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (i > 0) kerning_[i] = font.Kerning(glyphs[i - 1], glyphs[i], scale);
            sums_[i + 1] = sums_[i] + kerning_[i] + font.Advance(glyphs[i], scale);
        }
    }

    // The kerning before glyph i with the glyph ahead of it does not count at the start of a run.
    float Width(std::size_t begin, std::size_t end) const {
        // With advances 10, 8, 9 and kernings 0, -1, -2 the sums are 0, 10, 17, 24. Width(1, 3) is
        // 24 - 10 + 1 = 15, which equals 8 - 2 + 9.
        return end > begin ? sums_[end] - sums_[begin] - kerning_[begin] : 0.0f;
    }
    float Kerning(std::size_t i) const { return kerning_[i]; }
    // The pen's move from glyph i to the next.
    float Advance(std::size_t i) const { return sums_[i + 1] - sums_[i] - kerning_[i]; }

private:
    std::vector<float> kerning_;
    std::vector<float> sums_;
};

std::size_t TrimEnd(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end) {
    while (end > begin && cps[end - 1] == U' ') --end;
    return end;
}

// Breaks one paragraph [begin, end) into lines no wider than maxWidth where it can.
void WrapParagraph(const std::vector<char32_t>& cps, const Measurer& m, std::size_t begin, std::size_t end,
                   float maxWidth, bool wrap, std::vector<Line>& lines) {
    std::size_t start = begin;
    while (true) {
        // Without wrapping the whole paragraph is one line, however wide.
        std::size_t stop = end;
        if (wrap) {
            std::size_t lastBreak = start;  // just after the last space seen on this line
            for (std::size_t i = start; i < end; ++i) {
                if (cps[i] == U' ') {
                    lastBreak = i + 1;
                    continue;
                }
                // Spaces never cause a break, and a line takes at least one glyph even if that is
                // too wide, so the loop moves on.
                if (i > start && m.Width(start, i + 1) > maxWidth) {
                    // Breaks after the last space, or inside a word that has none before it. In
                    // "to be", if the "e" is too wide, the line stops at 3, is trimmed to "to",
                    // and the next starts at "be".
                    stop = lastBreak > start ? lastBreak : i;
                    break;
                }
            }
        }
        const std::size_t trimmed = TrimEnd(cps, start, stop);
        // An empty paragraph also adds a line, which keeps blank lines in the text.
        lines.push_back({start, trimmed, m.Width(start, trimmed)});
        if (stop >= end) return;
        start = stop;
        while (start < end && cps[start] == U' ') ++start;  // a wrapped line starts at its word
        if (start >= end) return;
    }
}

}  // namespace

TextLayoutResult LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view text, const UiRect& rect,
                            const TextStyle& style) {
    TextLayoutResult result;
    if (style.pixelHeight <= 0) return result;
    std::vector<char32_t> cps;
    for (char32_t cp : DecodeUtf8(text)) {
        // Tabs turn into spaces before the control characters are dropped; with the carriage
        // return gone, CR LF makes a single break.
        if (cp == U'\t') cp = U' ';
        if (cp < 0x20 && cp != U'\n') continue;
        cps.push_back(cp);
    }
    if (cps.empty()) return result;
    std::vector<int> glyphs(cps.size());
    // The 0 for a newline only keeps the indices aligned; no line includes it.
    for (std::size_t i = 0; i < cps.size(); ++i) glyphs[i] = cps[i] == U'\n' ? 0 : font.GlyphIndex(cps[i]);

    const float scale = font.ScaleForPixelHeight(style.pixelHeight);
    const Measurer measure(font, glyphs, scale);
    std::vector<Line> lines;
    std::size_t paragraph = 0;
    // Runs one past the end to close the last paragraph. "a\n\nb" gives three lines, the middle
    // one empty.
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            WrapParagraph(cps, measure, paragraph, i, rect.width, style.wrap, lines);
            paragraph = i + 1;
        }
    }

    const FontLineMetrics metrics = font.LineMetrics(scale);
    // Descent is negative: ascent 30, descent -10 and gap 4 give a step of 44 at spacing 1, and
    // three lines take 40 + 2 * 44 = 128.
    const float lineHeight = (metrics.ascent - metrics.descent + metrics.lineGap) * style.lineSpacing;
    const float blockHeight = (metrics.ascent - metrics.descent) +
                              lineHeight * static_cast<float>(std::max<std::size_t>(lines.size(), 1) - 1);
    // Relies on the alignment values running row by row: 5 gives column 2 (right) and row 1
    // (middle).
    const int column = static_cast<int>(style.alignment) % 3;
    const int row = static_cast<int>(style.alignment) / 3;
    float top = rect.y;
    if (row == 1) top += (rect.height - blockHeight) * 0.5f;
    if (row == 2) top += rect.height - blockHeight;

    const int rasterSize =
        std::clamp(static_cast<int>(std::lround(style.pixelHeight)), 1, kLargestRasterSize);
    // Makes up for the rounded or capped raster size: text 300 pixels high uses 256-pixel glyphs
    // stretched by about 1.17.
    const float stretch = style.pixelHeight / static_cast<float>(rasterSize);
    result.lineCount = static_cast<int>(lines.size());
    result.size.y = lines.empty() ? 0 : blockHeight;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        result.size.x = std::max(result.size.x, line.width);
        float pen = rect.x;
        if (column == 1) pen += (rect.width - line.width) * 0.5f;
        if (column == 2) pen += rect.width - line.width;
        pen = std::round(pen);
        const float baseline = std::round(top + metrics.ascent + lineHeight * static_cast<float>(l));
        for (std::size_t i = line.begin; i < line.end; ++i) {
            // Skipped for the first glyph, to match how Width measured the line.
            if (i > line.begin) pen += measure.Kerning(i);
            const GlyphAtlas::Glyph* g = atlas.Find(font, glyphs[i], rasterSize);
            if (!g) {
                // The pen still advances below, so the other glyphs keep their places.
                result.complete = false;
            } else if (g->width > 0) {
                GlyphQuad q;
                // Only the drawn position is rounded; the pen keeps its fraction so errors do not
                // add up. Advances of 10.4 from 0 place glyphs at 0, 10 and 21.
                q.rect = {std::round(pen) + static_cast<float>(g->left) * stretch,
                          baseline + static_cast<float>(g->top) * stretch,
                          static_cast<float>(g->width) * stretch, static_cast<float>(g->height) * stretch};
                // Valid for the atlas as it is now; a later Find in this loop may still change its
                // layout.
                q.uvMin = atlas.Uv(g->x, g->y);
                q.uvMax = atlas.Uv(g->x + g->width, g->y + g->height);
                result.glyphs.push_back(q);
            }
            pen += measure.Advance(i);
        }
    }
    return result;
}

}  // namespace ew
