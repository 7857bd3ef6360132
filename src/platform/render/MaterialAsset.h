#pragma once
// Materials as files: the asset kind "material", a JSON object such as
//
//   {"format": 1, "name": "Floor Wood", "shader": "Lit", "color": [1, 1, 1, 1], "renderMode": "Opaque",
//    "texture": {"path": "wood.png", "scale": [4, 4], "offset": [0, 0]}}
//
// "shader" is Lit, Unlit, Ghost or ProceduralSky; "renderMode" Opaque, Transparent or Additive;
// "cullBackFaces" a bool. The texture is a PNG beside the file or below its folder (never elsewhere).
// A ProceduralSky starts from Material::CreateProceduralSky and takes "floats" ("_Rotation",
// "_Exposure", ...) and "colors" ("_SkyColor", ...; [r, g, b, a] or [r, g, b]) over its defaults;
// any material may carry such named properties. Every member but "format" is optional.
#include <filesystem>
#include <string>

#include "platform/assets/AssetLoader.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneFile.h"
#include "platform/render/Material.h"

namespace ew {

class AssetLoaderRegistry;

// The material a document describes; textures are read from baseDir or below (none without one).
// Throws DataError naming the source and the member at fault.
MaterialPtr ParseMaterial(const Json& doc, const std::string& source,
                          const std::filesystem::path& baseDir = {});

// A texture's PNG: its size from the header, the file kept encoded until it is drawn; throws
// DataError naming the source for bytes that are no PNG.
Image ReadTexture(AssetBytes bytes, const std::string& source);

// Registers the asset kind "material" (Material): the JSON is parsed on a worker, the material and
// its texture are made on the main thread with the file's folder as the base.
void RegisterMaterialAssetKind(AssetLoaderRegistry& kinds);

}  // namespace ew
