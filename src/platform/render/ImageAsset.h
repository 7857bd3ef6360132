#pragma once
// Pictures as assets: the asset kind "image", a PNG file decoded into an Image (RGBA, 8 bits a
// channel, rows top to bottom), which a UiImage shows as it is. A run that draws keeps each file
// encoded and decodes it when the texture is first uploaded; a run that never draws (headless,
// without screenshots) loads only the pictures' sizes, which is all its layout reads:
//
//   auto portrait = assets.LoadAsset<Image>("Picture/Portrait/Anthony");
//   portrait.Completed([image](const AssetRequest<Image>& r) {
//       if (r.Succeeded()) image->SetImage(std::make_shared<Image>(*r.result()));
//   });
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/AssetLoader.h"
#include "platform/render/Image.h"

namespace ew {

class AssetLoaderRegistry;

// Decodes PNG bytes (any colour type and bit depth) into RGBA; throws std::runtime_error naming
// the source when the bytes are no PNG or the picture is empty.
Image DecodePngImage(const AssetBytes& bytes, const std::string& source);

// The picture's width and height from the PNG header, with no pixels; throws like DecodePngImage
// for bytes that are no PNG (the compressed pixels after the header are not checked).
Image ReadPngImageSize(const AssetBytes& bytes, const std::string& source);

// The width and height from the PNG header, keeping the bytes as the image's encoded file (rgba
// empty); throws like ReadPngImageSize. A file broken past its header fails only when decoded.
Image ReadEncodedPngImage(AssetBytes bytes, const std::string& source);

// The RGBA of an image that keeps its file encoded, decoded now; throws std::runtime_error naming
// the file's source when it does not decode to the image's size (or the image keeps no file).
std::vector<std::uint8_t> DecodeEncodedPixels(const Image& image);

// What an "image" asset holds.
enum class ImageContent : std::uint8_t {
    Pixels,    // decoded RGBA
    Encoded,   // width and height with the PNG bytes, rgba empty: decoded by whoever draws it
    SizeOnly,  // width and height, rgba empty: nothing may draw it
};

// Registers the asset kind "image" (Image), decoded on a worker: pure, it needs no main-thread step.
void RegisterImageAssetKind(AssetLoaderRegistry& kinds, ImageContent content = ImageContent::Pixels);

}  // namespace ew
