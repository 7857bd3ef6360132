/*
 * Looks a scene up by name and returns its text with a label of where it came from. Find rejects
 * names that fail IsValidName, then tries the built-in map, then each folder in the order added,
 * so a built-in hides a file of the same name.
 */
#include "platform/core/SceneLibrary.h"

#include <fstream>
#include <sstream>

namespace ew {

SceneLibrary::SceneLibrary() { AddBuiltin(kEmpty, R"({"format": 1, "objects": []})"); }

void SceneLibrary::AddFolder(std::filesystem::path folder) { folders_.push_back(std::move(folder)); }

// Adding a name again replaces its text, including that of kEmpty.
void SceneLibrary::AddBuiltin(std::string name, std::string text) { builtins_[std::move(name)] = std::move(text); }

bool SceneLibrary::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<SceneSource> SceneLibrary::Find(std::string_view name) const {
    // Names come from data and scripts: nothing but a plain name may reach the file system.
    if (!IsValidName(name)) return std::nullopt;
    if (auto it = builtins_.find(name); it != builtins_.end())
        return SceneSource{std::string(name), "built-in " + std::string(name), it->second};
    for (const auto& folder : folders_) {
        const auto path = folder / (std::string(name) + ".json");
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened counts as absent, so the search moves on to the next
        // folder.
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        return SceneSource{std::string(name), path.string(), text.str()};
    }
    return std::nullopt;
}

}  // namespace ew
