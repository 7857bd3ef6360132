#pragma once
// Pictures as assets: the asset kind "image", a PNG file decoded into an Image (RGBA, 8 bits a
// channel, rows top to bottom), which a UiImage shows as it is:
//
//   auto portrait = assets.LoadAsset<Image>("Picture/Portrait/Anthony");
//   portrait.Completed([image](const AssetRequest<Image>& r) {
//       if (r.Succeeded()) image->SetImage(std::make_shared<Image>(*r.result()));
//   });
#include <string>

#include "platform/assets/AssetLoader.h"
#include "platform/render/Image.h"

namespace ew {

class AssetLoaderRegistry;

// Decodes PNG bytes (any colour type and bit depth) into RGBA; throws std::runtime_error naming
// the source when the bytes are no PNG or the picture is empty.
Image DecodePngImage(const AssetBytes& bytes, const std::string& source);

// Registers the asset kind "image" (Image), decoded on a worker: pure, it needs no main-thread step.
void RegisterImageAssetKind(AssetLoaderRegistry& kinds);

}  // namespace ew
