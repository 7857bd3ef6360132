#pragma once
// Pixels in memory: RGBA, 8 bits a channel, rows top to bottom. Textures are made from images;
// headless runs keep the images and never touch a GPU. A picture from a file may instead keep the
// file (encoded) with rgba empty: whoever needs its pixels decodes them (DecodeEncodedPixels), so a
// texture's pixels live on the CPU only while they are uploaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ew {

struct EncodedImage {
    std::vector<std::uint8_t> bytes;  // the PNG file
    std::string source;               // what a broken file is reported by
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    // Bumped by whoever changes the pixels, so a renderer knows to upload them again.
    std::uint64_t revision = 0;
    // Off for an image drawn at about one texel a pixel (the glyph atlas): it is then sampled
    // bilinear from its full size, with no smaller copies to make at each upload or to blend between.
    bool mipmaps = true;
    // Set while rgba is empty: the pixels are still in this file.
    std::shared_ptr<const EncodedImage> encoded;

    std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace ew
