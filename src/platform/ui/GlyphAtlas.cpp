/*
 * Packs glyph bitmaps into shelves, rows filled from left to right, of a single RGBA image. Find
 * looks a glyph up by font, index and pixel size; on a miss it rasterises the glyph, has Place
 * reserve room and copies the coverage in. The image revision rises when pixels change, the layout
 * version when existing UVs stop being right.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Font.h"

namespace ew {

namespace {
constexpr int kPadding = 1;  // keeps neighbouring glyphs from bleeding into each other when filtered
}

GlyphAtlas::GlyphAtlas(int width, int initialHeight, int maxHeight)
    : image_(std::make_shared<Image>()), maxHeight_(maxHeight) {
    if (width <= 0 || initialHeight <= 0 || maxHeight < initialHeight)
        throw std::invalid_argument("glyph atlas sizes must be positive and the largest at least the first");
    image_->width = width;
    image_->height = initialHeight;
    image_->mipmaps = false;  // glyphs are drawn at the size they were rasterised at
    image_->rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(initialHeight) * 4, 0);
}

// Drops the glyph records, so pointers Find returned earlier dangle after this.
void GlyphAtlas::Clear() {
    glyphs_.clear();
    std::fill(image_->rgba.begin(), image_->rgba.end(), std::uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++image_->revision;
    ++layoutVersion_;
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width > image_->width || height > maxHeight_) return false;
    // The glyph does not fit in the rest of the shelf, so a new one starts below the tallest
    // glyph: at x 1000 of 1024, a width of 30 wraps.
    if (shelfX_ + width > image_->width) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > maxHeight_) return false;
    // Doubles the height up to the limit, say 256 to 512. The width is fixed, so resize leaves the
    // old rows in place, but UVs divide by the height and therefore change.
    while (shelfY_ + height > image_->height) {
        const int grown = std::min(image_->height * 2, maxHeight_);
        image_->rgba.resize(static_cast<std::size_t>(image_->width) * static_cast<std::size_t>(grown) * 4, 0);
        image_->height = grown;
        ++layoutVersion_;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(const Font& font, int glyph, int pixelSize) {
    // The font's address is part of the key, so a font must outlive its entries here.
    const auto key = std::make_tuple(&font, glyph, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    const GlyphBitmap bitmap = font.Rasterise(glyph, font.ScaleForPixelHeight(static_cast<float>(pixelSize)));
    Glyph g;
    g.left = bitmap.left;
    g.top = bitmap.top;
    if (bitmap.width > 0) {
        int x = 0, y = 0;
        if (!Place(bitmap.width + kPadding, bitmap.height + kPadding, x, y)) {
            // Full: start over and try once more. A second failure means the glyph is too large
            // for an empty atlas.
            Clear();
            if (!Place(bitmap.width + kPadding, bitmap.height + kPadding, x, y)) return nullptr;
        }
        g.x = x;
        g.y = y;
        g.width = bitmap.width;
        g.height = bitmap.height;
        for (int row = 0; row < bitmap.height; ++row) {
            for (int col = 0; col < bitmap.width; ++col) {
                std::uint8_t* p = image_->Pixel(x + col, y + row);
                p[0] = p[1] = p[2] = 255;
                p[3] =
                    bitmap.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width) +
                                    static_cast<std::size_t>(col)];
            }
        }
        ++image_->revision;
    }
    // Map nodes do not move on insertion, so the pointer holds until Clear.
    return &glyphs_.emplace(key, g).first->second;
}

Vec2 GlyphAtlas::Uv(int x, int y) const {
    return {static_cast<float>(x) / static_cast<float>(image_->width),
            static_cast<float>(y) / static_cast<float>(image_->height)};
}

}  // namespace ew
