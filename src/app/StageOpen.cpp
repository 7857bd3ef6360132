/*
 * Resolves a stage template's key or short name against the catalogue's labelled keys, and leaves
 * the key for the start-up scene in a static that is set before that scene loads.
 */
#include "app/StageOpen.h"

#include <algorithm>
#include <vector>

#include "classic/Load.h"
#include "foundation/SceneNames.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"

namespace ew {

namespace {

constexpr const char* kTemplateLabel = "StageTemplate";
constexpr const char* kTemplatePrefix = "Stage/Template/";

}  // namespace

std::optional<std::string> FindStageTemplate(const AssetCatalogue& catalogue, const std::string& keyOrName) {
    const std::vector<std::string> keys = catalogue.KeysWithLabel(kTemplateLabel);
    // The text is tried as a full key first, then behind the prefix: "001" is not a key as it
    // stands and is found as "Stage/Template/001".
    for (const std::string& key : {keyOrName, kTemplatePrefix + keyOrName})
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return key;
    return std::nullopt;
}

std::string UnknownStageMessage(const AssetCatalogue& catalogue, const std::string& keyOrName) {
    std::string known;
    for (const std::string& key : catalogue.KeysWithLabel(kTemplateLabel))
        known += (known.empty() ? "" : ", ") + key;
    return "unknown stage template '" + keyOrName + "' (the stage templates: " + known + ")";
}

void OpenStage(World& world, const std::string& key) {
    Load::openStageKey = key;
    world.LoadSceneNow(SceneName::Load);
}

}  // namespace ew
