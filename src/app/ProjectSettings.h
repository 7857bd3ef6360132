#pragma once
// The project's own settings (assets/project.json): names and version shown by the device
// services, and the project's layers beside the engine's built-in ones.
#include <filesystem>
#include <string>

#include "platform/core/Layers.h"

namespace ew {

struct ProjectSettings {
    std::string company;
    std::string product;
    std::string version;
    LayerTable layers;

    // Throws DataError (naming the file and the field) for a missing or malformed file.
    static ProjectSettings Load(const std::filesystem::path& file);
};

}  // namespace ew
