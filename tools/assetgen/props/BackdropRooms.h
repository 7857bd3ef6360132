#pragma once
// The backdrop rooms shown behind a stage: a back wall with a wainscot and windows, side walls, a
// ceiling beam and furniture along the back wall (one model), and a floor object tagged "Floor"
// whose material the stage's floor material replaces. The loader indexes the rooms by the order of
// their object names, so each name starts with "StageBase" and the room's index.
#include <nlohmann/json.hpp>
#include <string>

#include "PropsRecipe.h"
#include "assetgen/ModelBuilder.h"

namespace ew::assetgen {

struct RoomAssets {
    std::string objectName;  // "StageBase0_Living"
    std::string modelKey, prefabKey;
    ModelBuilder model;
    nlohmann::ordered_json prefab;
};

// The room at `index` of the recipe's list.
RoomAssets BuildRoom(const RoomRecipe& room, int index, const PropPalette& palette);

}  // namespace ew::assetgen
