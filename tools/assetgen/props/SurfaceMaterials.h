#pragma once
// The floor materials (a small seamless PNG each and a "material" JSON that tiles it), the sky
// materials (procedural-sky properties) and the laser beam's scrolling texture.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "PropsRecipe.h"

namespace ew::assetgen {

// RGBA pixels, rows top to bottom.
struct Texture {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

constexpr int kFloorTextureSize = 64;

// A seamless texture of the floor's pattern: its right edge runs on into its left, its bottom into its top.
Texture FloorTexture(const FloorRecipe& floor);
// The beam: soft bright dashes along u, brightest in the middle of v.
Texture BeamTexture();
// A PNG file of the texture (stb_image_write; the same pixels give the same bytes).
std::vector<std::uint8_t> EncodePng(const Texture& texture);

nlohmann::ordered_json FloorMaterial(const FloorRecipe& floor, const std::string& textureFile);
nlohmann::ordered_json SkyMaterial(const SkyRecipe& sky);
nlohmann::ordered_json BeamMaterial(const std::string& textureFile);

}  // namespace ew::assetgen
