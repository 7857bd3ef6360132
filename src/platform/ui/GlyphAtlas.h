#pragma once
// Rasterised glyphs packed into one Image (white, coverage in alpha), filled on first use. The
// image keeps its width and grows downwards; when it cannot grow it starts over empty. Either
// moves the UVs, which layoutVersion() tells, so a draw list built across it must be rebuilt.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace ew {

class Font;

class GlyphAtlas {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // place in the atlas, pixels
        int left = 0, top = 0;                    // bitmap offset from the pen on the baseline
    };

    explicit GlyphAtlas(int width = 1024, int initialHeight = 256, int maxHeight = 4096);

    // The glyph at an integer pixel size, rasterised when first asked for; nullptr when it does
    // not fit even into an empty atlas. Glyphs without pixels (spaces) have width 0.
    const Glyph* Find(const Font& font, int glyph, int pixelSize);
    Vec2 Uv(int x, int y) const;
    ImagePtr image() const { return image_; }
    std::uint64_t layoutVersion() const { return layoutVersion_; }
    std::size_t glyphCount() const { return glyphs_.size(); }
    void Clear();

private:
    bool Place(int width, int height, int& x, int& y);

    std::shared_ptr<Image> image_;
    int maxHeight_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::map<std::tuple<const Font*, int, int>, Glyph> glyphs_;
    std::uint64_t layoutVersion_ = 0;
};

}  // namespace ew
