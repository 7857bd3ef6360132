/*
 * Turns PNG bytes into an Image in one of three forms: pixels decoded at once, the file kept
 * encoded beside its size, or the size alone. The encoded form reads only the header first;
 * DecodeEncodedPixels later puts the kept bytes through the full decode and holds the result to
 * that size. RegisterImageAssetKind fixes one form for the whole asset kind.
 */
#include "platform/render/ImageAsset.h"

// stb_image is compiled here with internal linkage, so other files may compile their own copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/assets/AssetLoaderRegistry.h"

namespace ew {

namespace {

// stb_image takes the length as an int, so a longer buffer is refused here, before the casts in
// the callers could cut it.
void CheckSize(const AssetBytes& bytes, const std::string& source) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::runtime_error(source + ": not a PNG image (no bytes)");
}

}  // namespace

Image DecodePngImage(const AssetBytes& bytes, const std::string& source) {
    CheckSize(bytes, source);
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand whatever the file holds to RGBA; channels receives the
    // file's own count and is not used. The unique_ptr frees the buffer even if the resize below
    // throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4),
        &stbi_image_free);
    if (!pixels) throw std::runtime_error(source + ": not a PNG image (" + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0) throw std::runtime_error(source + ": the picture is empty");
    Image image;
    image.width = w;
    image.height = h;
    // Widened before multiplying, so the product is not computed in int: 300 x 200 gives 240000
    // bytes.
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::memcpy(image.rgba.data(), pixels.get(), image.rgba.size());
    return image;
}

Image ReadPngImageSize(const AssetBytes& bytes, const std::string& source) {
    CheckSize(bytes, source);
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
        throw std::runtime_error(source + ": not a PNG image (" + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0) throw std::runtime_error(source + ": the picture is empty");
    Image image;
    image.width = w;
    image.height = h;
    return image;
}

Image ReadEncodedPngImage(AssetBytes bytes, const std::string& source) {
    Image image = ReadPngImageSize(bytes, source);
    // The bytes may be moved away only now, after the size has been read from them.
    image.encoded = std::make_shared<const EncodedImage>(EncodedImage{std::move(bytes), source});
    return image;
}

std::vector<std::uint8_t> DecodeEncodedPixels(const Image& image) {
    if (!image.encoded) throw std::runtime_error("the image keeps no encoded file to decode");
    Image decoded = DecodePngImage(image.encoded->bytes, image.encoded->source);
    if (decoded.width != image.width || decoded.height != image.height)
        throw std::runtime_error(image.encoded->source + ": the file's size differs from its header's");
    // A member of a local is not moved by a plain return, so without std::move the pixels would be
    // copied.
    return std::move(decoded.rgba);
}

void RegisterImageAssetKind(AssetLoaderRegistry& kinds, ImageContent content) {
    kinds.Add<Image>("image", [content](AssetBytes bytes, const std::string& key) {
        switch (content) {
            case ImageContent::Pixels:
                return std::make_shared<Image>(DecodePngImage(bytes, key));
            case ImageContent::Encoded:
                return std::make_shared<Image>(ReadEncodedPngImage(std::move(bytes), key));
            case ImageContent::SizeOnly:
                break;
        }
        return std::make_shared<Image>(ReadPngImageSize(bytes, key));
    });
}

}  // namespace ew
