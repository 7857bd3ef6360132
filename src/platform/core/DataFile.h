#pragma once
// Reading the engine's data files: one place for the "cannot open" and "not valid JSON" errors,
// and for the limits every data file is held to before any reader walks it.
//
// A document is refused whole (DataError) when it is not JSON, when a number does not fit a double
// (1e400), or when lists and objects nest deeper than kMaxJsonDepth: the readers that check the
// values walk the tree recursively, so the depth is bounded here, before they see it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/SceneFile.h"

namespace ew {

// Object keys in the order the text gives them.
using OrderedJson = nlohmann::ordered_json;

// Lists and objects nested inside each other; the outermost one is level 1.
inline constexpr int kMaxJsonDepth = 256;

// The whole file; throws DataError "<path>: cannot open the file".
std::string ReadDataFile(const std::filesystem::path& path);
// Throws DataError "<source>: not valid JSON: ..." naming where the text came from, or
// "<source>: field 'objects[0].transform.position[1]': ..." for a number out of range or nesting
// too deep. An empty source leaves the "<source>: " out, for callers whose own message names it.
Json ParseJson(std::string_view text, const std::string& source);
OrderedJson ParseOrderedJson(std::string_view text, const std::string& source);

}  // namespace ew
