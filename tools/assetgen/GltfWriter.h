#pragma once
// Writes a ModelBuilder as a binary glTF 2.0 file (.glb): one buffer in the file's binary chunk, one
// primitive per material of each mesh (flat normals, no indices), baseColorFactor materials, the
// node tree as the default scene and every clip as an animation. Numbers are rounded (positions,
// normals and key values to 1e-5, key times to 1e-4), so the same model gives the same bytes
// whatever the build.
#include <cstdint>
#include <vector>

#include "ModelBuilder.h"

namespace ew::assetgen {

std::vector<std::uint8_t> WriteGlb(const ModelBuilder& model);

}  // namespace ew::assetgen
