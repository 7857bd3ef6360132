#pragma once
// PNG bytes of 8-bit RGBA pixels (stb_image_write): the same pixels give the same bytes.
#include <cstdint>
#include <vector>

namespace ew::assetgen {

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace ew::assetgen
