/*
 * Encodes 8-bit RGBA pixels as a PNG in memory through stb_image_write, throwing if the sizes
 * disagree or encoding fails.
 */
#include "PngEncoder.h"

#include <stb/stb_image_write.h>

#include <stdexcept>

namespace ew::assetgen {

namespace {

// Adds to the end, so it works however many pieces the data arrives in.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // stb_image_write is told no buffer length, so the size must match exactly: 2 x 3 pixels need
    // 24 bytes. The cast makes the product a size_t, not an int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("EncodePng: the pixels do not match the size");
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(&Append, &out, width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("EncodePng: stb_image_write failed");
    return out;
}

}  // namespace ew::assetgen
