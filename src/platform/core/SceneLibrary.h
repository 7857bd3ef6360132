#pragma once
// Where scenes come from: built-in scenes by name, then NAME.json in the scene folders, in the
// order the folders were added.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

struct SceneSource {
    std::string name;
    std::string origin;  // file path, or "built-in NAME"
    std::string text;
};

class SceneLibrary {
public:
    // The engine's own empty scene, always present.
    static constexpr const char* kEmpty = "Empty";

    SceneLibrary();

    void AddFolder(std::filesystem::path folder);
    void AddBuiltin(std::string name, std::string text);

    // Whether a name may name a scene at all: letters, digits, '_' and '-'.
    static bool IsValidName(std::string_view name);
    // The scene's text; std::nullopt when no scene has this name.
    std::optional<SceneSource> Find(std::string_view name) const;

private:
    std::vector<std::filesystem::path> folders_;
    std::map<std::string, std::string, std::less<>> builtins_;
};

}  // namespace ew
