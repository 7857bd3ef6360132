/*
 * Writes an RGBA image to a PNG file, reporting failure by a false result and an optional message.
 * On success the error string is left untouched.
 */
#include "platform/render/PngFile.h"

#include <stb/stb_image_write.h>

namespace ew {

bool WritePng(const Image& image, const std::filesystem::path& path, std::string* error) {
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // The writer is given no buffer length, so a short one would be read past its end; a 2 by 2
    // image needs exactly 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return fail("the image is empty or its pixels do not match its size");
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4))
        return fail("cannot write the PNG file " + path.string());
    return true;
}

}  // namespace ew
