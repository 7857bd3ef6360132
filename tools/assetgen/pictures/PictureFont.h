#pragma once
// Text for pictures: a TrueType font (stb_truetype) drawn as coverage with a round outline, for
// the mode pictures' words and the names on the contact sheets.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

struct stbtt_fontinfo;

namespace ew::assetgen {

class PictureFont {
public:
    // Throws std::runtime_error naming the file when it cannot be read or is no font.
    explicit PictureFont(const std::filesystem::path& file);
    ~PictureFont();
    PictureFont(const PictureFont&) = delete;
    PictureFont& operator=(const PictureFont&) = delete;

    // Width in pixels of one line of ASCII text at that pixel height.
    float Width(const std::string& text, float pixelHeight) const;
    // Draws one line centred on `centre` (x) with its letters' middle at centre.y, with an outline
    // of `outlineWidth` pixels (none at 0).
    void DrawCentred(Canvas& canvas, const std::string& text, Vec2 centre, float pixelHeight,
                     const Paint& fill, Vec4 outline, float outlineWidth) const;

private:
    std::vector<unsigned char> bytes_;
    std::unique_ptr<stbtt_fontinfo> info_;
};

}  // namespace ew::assetgen
