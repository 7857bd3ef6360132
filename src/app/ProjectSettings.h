#pragma once
// The project's own settings (assets/project.json): names and version shown by the device
// services, the project's layers beside the engine's built-in ones, and the audio mixer's groups
// (each exposes a decibel parameter of its own name).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Layers.h"

namespace ew {

struct ProjectSettings {
    std::string company;
    std::string product;
    std::string version;
    LayerTable layers;
    std::vector<std::string> mixerGroups;

    // Throws DataError (naming the file and the field) for a missing or malformed file.
    static ProjectSettings Load(const std::filesystem::path& file);
};

}  // namespace ew
