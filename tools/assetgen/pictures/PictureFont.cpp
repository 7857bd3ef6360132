/*
 * Measures and draws single lines of text with stb_truetype. The constructor reads the whole file
 * into bytes_, and info_ keeps pointing into that buffer, so bytes_ must not change or move its
 * storage while the object lives. Width and DrawCentred add up the same advances and kerning; a
 * change to one has to be made in the other, or lines drift off centre. Text is taken byte by byte
 * as code points.
 */
#include "PictureFont.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ew::assetgen {

PictureFont::PictureFont(const std::filesystem::path& file) : info_(std::make_unique<stbtt_fontinfo>()) {
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype is given no length, so a buffer shorter than the 12-byte font header, including
    // the empty one after a failed open, gets -1 here and is refused below.
    const int offset = bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(info_.get(), bytes_.data(), offset))
        throw std::runtime_error(file.filename().string() + ": not a TrueType font");
}

// Defined where stbtt_fontinfo is a complete type, which unique_ptr needs to delete it; the header
// only declares the name.
PictureFont::~PictureFont() = default;

float PictureFont::Width(const std::string& text, float pixelHeight) const {
    const float scale = stbtt_ScaleForPixelHeight(info_.get(), pixelHeight);
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        // The cast keeps bytes above 127 from turning into negative code points.
        stbtt_GetCodepointHMetrics(info_.get(), static_cast<unsigned char>(text[i]), &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            width += static_cast<float>(
                         stbtt_GetCodepointKernAdvance(info_.get(), static_cast<unsigned char>(text[i]),
                                                       static_cast<unsigned char>(text[i + 1]))) *
                     scale;
    }
    return width;
}

void PictureFont::DrawCentred(Canvas& canvas, const std::string& text, Vec2 centre, float pixelHeight,
                              const Paint& fill, Vec4 outline, float outlineWidth) const {
    const float scale = stbtt_ScaleForPixelHeight(info_.get(), pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    // The middle of a capital letter sits at centre.y: caps are about 0.72 of the ascent.
    const float baseline = centre.y + static_cast<float>(ascent) * scale * 0.36f;
    float penX = centre.x - Width(text, pixelHeight) * 0.5f;
    // Glyphs as distance fields, so the outline is the same glyph read at a larger distance.
    const float pad = outlineWidth + 2;
    // The field has to fall to 0 no nearer than the padding. With an outline of 4, pad is 6 and
    // perPixel 255 / 14 = 18.2, so 0 lies 128 / 18.2 = 7 pixels outside the edge.
    const float onEdge = 128, perPixel = 255.0f / (2 * pad + 2);
    struct Placed {
        std::vector<float> distance;
        int w = 0, h = 0;
        Vec2 at;
    };
    std::vector<Placed> glyphs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cp = static_cast<unsigned char>(text[i]);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(info_.get(), scale, cp, static_cast<int>(std::ceil(pad)),
                                  static_cast<unsigned char>(onEdge), perPixel, &w, &h, &xoff, &yoff);
        // A glyph without a shape, such as the space, gives null: nothing is stored, but the pen
        // still advances below.
        if (sdf) {
            // Only the placed bitmap is rounded to whole pixels; penX stays fractional, so
            // rounding errors do not add up along the line.
            Placed g{std::vector<float>(static_cast<std::size_t>(w) * h),
                     w,
                     h,
                     {std::round(penX) + static_cast<float>(xoff),
                      std::round(baseline) + static_cast<float>(yoff)}};
            for (std::size_t k = 0; k < g.distance.size(); ++k)
                g.distance[k] = (onEdge - static_cast<float>(sdf[k])) / perPixel;  // pixels, negative inside
            glyphs.push_back(std::move(g));
            stbtt_FreeSDF(sdf, nullptr);
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info_.get(), cp, &advance, &bearing);
        penX += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            penX += static_cast<float>(stbtt_GetCodepointKernAdvance(
                        info_.get(), cp, static_cast<unsigned char>(text[i + 1]))) *
                    scale;
    }
    auto paintAll = [&](float grow, const Paint& paint) {
        for (const Placed& g : glyphs) {
            std::vector<float> mask(g.distance.size());
            // Turns distance into coverage over a one-pixel ramp: 0.5 on the edge, 1 from half a
            // pixel inside, 0 from half a pixel outside. `grow` moves that edge outwards.
            for (std::size_t k = 0; k < mask.size(); ++k)
                mask[k] = std::clamp(0.5f - (g.distance[k] - grow), 0.0f, 1.0f);
            canvas.FillMask(mask, g.w, g.at, paint);
        }
    };
    // All outlines go down before any fill, otherwise a letter's outline would cover the fill of
    // the letter before it.
    if (outlineWidth > 0) paintAll(outlineWidth, Paint::Solid(outline));
    paintAll(0, fill);
}

}  // namespace ew::assetgen
