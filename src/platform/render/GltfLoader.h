#pragma once
// glTF 2.0 models (.gltf with embedded or neighbouring buffers, and binary .glb) as Model
// templates. glTF is right-handed; the engine is left-handed with the same +Y up and +Z forward,
// so X is mirrored on the way in (positions, normals, node placements) and a model facing +Z keeps
// facing +Z. The mirror also turns glTF's counter-clockwise front faces into the engine's (see Mesh),
// so the triangles keep their order.
//
// Triangle primitives become sub-meshes (POSITION required; NORMAL and TEXCOORD_0 used when present,
// flat normals made otherwise); materials take baseColorFactor, the base colour texture (PNG or
// JPEG, embedded or beside the file) and alphaMode BLEND as transparent.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/assets/AssetLoader.h"
#include "platform/render/Model.h"

namespace ew {

class AssetLoaderRegistry;

class GltfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the bytes of a .glb (by its magic) or a .gltf. External files (buffers, images) are read
// only from baseDir and the folders below it; without baseDir none are read. Throws GltfError with
// the source name and the reason.
std::shared_ptr<Model> LoadGltf(const AssetBytes& bytes, const std::string& source,
                                const std::filesystem::path& baseDir = {});

// Registers the asset kind "gltf" (Model): read on a worker, parsed on the main thread with the
// file's folder as the base for its external files.
void RegisterGltfAssetKind(AssetLoaderRegistry& kinds);

}  // namespace ew
