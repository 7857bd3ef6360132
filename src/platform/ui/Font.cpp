/*
 * Loads a TrueType font into memory and answers metric and bitmap queries through stb_truetype.
 * Both factories end in FromBytes, which returns an initialised font or throws DataError, so the
 * query methods use info_ without checking it. A caller turns a pixel height into a scale with
 * ScaleForPixelHeight and a code point into an index with GlyphIndex, then passes both to the
 * other queries.
 */
#include "platform/ui/Font.h"

#include <stb/stb_truetype.h>

#include "platform/core/DataFile.h"
#include "platform/core/SceneFile.h"

namespace ew {

std::shared_ptr<const Font> Font::FromFile(const std::filesystem::path& path) {
    const std::string text = ReadDataFile(path);
    return FromBytes(std::vector<std::uint8_t>(text.begin(), text.end()), path.string());
}

std::shared_ptr<const Font> Font::FromBytes(std::vector<std::uint8_t> bytes, const std::string& source) {
    std::shared_ptr<Font> font(new Font());
    // stbtt_InitFont keeps a pointer into this buffer instead of a copy, so the bytes move in
    // first and must stay unchanged as long as info_ is used.
    font->bytes_ = std::move(bytes);
    font->info_ = std::make_unique<stbtt_fontinfo>();
    // stb_truetype reads the tables without bounds checks, so at least the header must be there.
    const int offset = font->bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), font->bytes_.data(), offset))
        throw DataError(source + ": not a TrueType font");
    return font;
}

// Defined here, where stbtt_fontinfo is complete; the unique_ptr cannot delete the type the header
// only declares.
Font::~Font() = default;

int Font::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint));
}

float Font::ScaleForPixelHeight(float pixelHeight) const {
    return stbtt_ScaleForPixelHeight(info_.get(), pixelHeight);
}

FontLineMetrics Font::LineMetrics(float scale) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
            static_cast<float>(gap) * scale};
}

float Font::Advance(int glyph, float scale) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
    return static_cast<float>(advance) * scale;
}

float Font::Kerning(int left, int right, float scale) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) * scale;
}

GlyphBitmap Font::Rasterise(int glyph, float scale) const {
    GlyphBitmap b;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    b.left = x0;
    b.top = y0;
    b.width = x1 - x0;
    b.height = y1 - y0;
    // A glyph without an outline, such as a space, has an empty box and returns with no coverage.
    if (b.width <= 0 || b.height <= 0) {
        b.width = b.height = 0;
        return b;
    }
    b.coverage.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
    // The stride equals the width, so rows are packed without gaps.
    stbtt_MakeGlyphBitmap(info_.get(), b.coverage.data(), b.width, b.height, b.width, scale, scale, glyph);
    return b;
}

}  // namespace ew
