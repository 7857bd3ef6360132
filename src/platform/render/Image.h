#pragma once
// Pixels in memory: RGBA, 8 bits a channel, rows top to bottom. Textures are made from images;
// headless runs keep the images and never touch a GPU.
#include <cstdint>
#include <memory>
#include <vector>

namespace ew {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    // Bumped by whoever changes the pixels, so a renderer knows to upload them again.
    std::uint64_t revision = 0;
    // Off for an image drawn at about one texel a pixel (the glyph atlas): it is then sampled
    // bilinear from its full size, with no smaller copies to make at each upload or to blend between.
    bool mipmaps = true;

    std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace ew
