#pragma once
// Writes an image as a PNG file.
#include <filesystem>
#include <string>

#include "platform/render/Image.h"

namespace ew {

// False, with the reason in *error, when the image is empty or the file cannot be written.
bool WritePng(const Image& image, const std::filesystem::path& path, std::string* error);

}  // namespace ew
