#pragma once
// A TrueType font read through stb_truetype: metrics, kerning and glyph coverage bitmaps.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace ew {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // offset of the bitmap's top-left corner from the pen on the baseline, pixels
    int top = 0;   // negative: above the baseline
    std::vector<std::uint8_t> coverage;  // width * height, rows top to bottom
};

struct FontLineMetrics {
    float ascent = 0;   // above the baseline, pixels (positive)
    float descent = 0;  // below the baseline, pixels (negative)
    float lineGap = 0;
};

class Font {
public:
    // Throws DataError naming the file when it cannot be read or is no TrueType font.
    static std::shared_ptr<const Font> FromFile(const std::filesystem::path& path);
    static std::shared_ptr<const Font> FromBytes(std::vector<std::uint8_t> bytes, const std::string& source);

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    // 0 (the font's "missing glyph" box) when the font has no glyph for the code point.
    int GlyphIndex(char32_t codePoint) const;
    // Font units to pixels so that ascent minus descent spans pixelHeight.
    float ScaleForPixelHeight(float pixelHeight) const;
    FontLineMetrics LineMetrics(float scale) const;
    float Advance(int glyph, float scale) const;
    float Kerning(int left, int right, float scale) const;
    GlyphBitmap Rasterise(int glyph, float scale) const;

private:
    Font() = default;

    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<stbtt_fontinfo> info_;
};

}  // namespace ew
