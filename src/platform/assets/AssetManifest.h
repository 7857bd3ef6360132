#pragma once
// The list of assets a catalogue can load, read from a JSON file and checked whole:
//
//   {"format": 1, "assets": [
//     {"key": "Stage/Stage001", "path": "stages/stage001.json", "kind": "prefab", "labels": ["Stage"]},
//     {"key": "Ui/Strings", "path": "ui/strings.json", "kind": "json"}]}
//
// Paths are relative to the manifest's folder and may not leave it. Keys are exact (case matters);
// "labels" is optional.
#include <string>
#include <vector>

namespace ew {

class AssetLoaderRegistry;

struct AssetEntry {
    std::string key;
    std::string path;  // as written, relative to the manifest's folder
    std::string kind;
    std::vector<std::string> labels;
};

class AssetManifest {
public:
    AssetManifest() = default;
    // Throws DataError naming the file and the entry when the manifest cannot be used.
    static AssetManifest FromFile(const std::string& path, const AssetLoaderRegistry& kinds);
    // root: the folder that the entries' paths are relative to; source: the name used in messages.
    static AssetManifest FromText(const std::string& text, const std::string& source, std::string root,
                                  const AssetLoaderRegistry& kinds);

    const std::string& source() const { return source_; }
    const std::string& root() const { return root_; }
    // In file order.
    const std::vector<AssetEntry>& entries() const { return entries_; }
    // The entry's path joined to the root.
    std::string FullPath(const AssetEntry& entry) const;

private:
    std::string source_;
    std::string root_;
    std::string normalRoot_;  // root_, lexically normal
    std::vector<AssetEntry> entries_;
};

}  // namespace ew
