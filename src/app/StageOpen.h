#pragma once
// Opening a run directly on one stage template: the start-up scene's launch then leads straight
// into the Classic scene on that template, with no tutorial and no home menu in between.
#include <optional>
#include <string>

namespace ew {

class AssetCatalogue;
class World;

// The catalogue key of a stage template given by its key ("Stage/Template/001") or by its name
// ("001"), or std::nullopt when the catalogue has no stage template of that key or name.
std::optional<std::string> FindStageTemplate(const AssetCatalogue& catalogue, const std::string& keyOrName);

// The message for a key or name that names no stage template, with the ones there are.
std::string UnknownStageMessage(const AssetCatalogue& catalogue, const std::string& keyOrName);

// Opens the start-up scene on the template of that (found) key.
void OpenStage(World& world, const std::string& key);

}  // namespace ew
