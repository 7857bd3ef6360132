#pragma once
// Reading the engine's data files: one place for the "cannot open" and "not valid JSON" errors.
#include <filesystem>
#include <string>

#include "platform/core/SceneFile.h"

namespace ew {

// The whole file; throws DataError "<path>: cannot open the file".
std::string ReadDataFile(const std::filesystem::path& path);
// Throws DataError "<source>: not valid JSON: ..." naming where the text came from.
Json ParseJson(const std::string& text, const std::string& source);

}  // namespace ew
