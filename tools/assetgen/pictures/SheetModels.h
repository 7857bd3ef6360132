#pragma once
// The models the review sheet of enemies and stage objects shows, by name: every enemy kind put
// together from its joint models, then every stage object, weapon and effect.
#include <filesystem>
#include <string>
#include <vector>

#include "Rasteriser.h"

namespace ew::assetgen {

struct SheetModel {
    std::string name;
    std::vector<RasterTriangle> triangles;  // placed as the model's rest pose shows it
};

std::vector<SheetModel> SheetModels(const std::filesystem::path& recipes);

}  // namespace ew::assetgen
