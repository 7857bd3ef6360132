/*
 * Turns the JSON text of a manifest into a list of asset entries, or throws at the first problem,
 * so a caller gets a fully checked manifest or none. FromFile reads the file and passes it to
 * FromText, which parses it, runs one ManifestChecker over the document and then stores the root
 * in two forms. Kinds must be registered beforehand, since an entry naming an unknown one is
 * refused. FullPath later joins an entry's path to the root, with a shortcut for paths already in
 * plain form.
 */
#include "platform/assets/AssetManifest.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/assets/AssetLoaderRegistry.h"
#include "platform/core/DataFile.h"
#include "platform/core/SceneFile.h"

namespace ew {

namespace {

// Folder names and a file name joined by single '/', none of them "." or "..": a path that is
// relative, stays inside its folder and is already in normal form. Almost every manifest path is
// such, and telling so costs far less than normalising it.
bool IsPlainRelativePath(std::string_view text) {
    if (text.empty() || text.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string_view part =
            text.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // An empty part covers three cases at once: a leading slash ("/a"), a doubled one ("a//b")
        // and a trailing one ("a/").
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// A field outside this set fails its entry, so a misspelt "labels", which is optional, is reported
// instead of silently ignored.
const std::set<std::string, std::less<>> kEntryKeys = {"key", "path", "kind", "labels"};

// Keeps references to the source name and the registry, so it must not outlive either; FromText
// uses it as a temporary within one statement.
class ManifestChecker {
public:
    ManifestChecker(const std::string& source, const AssetLoaderRegistry& kinds)
        : source_(source), kinds_(kinds) {}

    std::vector<AssetEntry> Run(const Json& doc) {
        if (!doc.is_object()) Fail("the file must hold a JSON object");
        // A missing "format" is accepted and read as format 1.
        if (doc.contains("format") && doc["format"] != 1)
            Fail("field 'format': unsupported format (expected 1)");
        for (const auto& [name, v] : doc.items())
            if (name != "format" && name != "assets") Fail("field '" + name + "': unknown key");
        if (!doc.contains("assets") || !doc["assets"].is_array())
            Fail("field 'assets': expected a list of assets");
        std::vector<AssetEntry> out;
        std::map<std::string, std::size_t> firstIndex;
        std::size_t index = 0;
        for (const Json& item : doc["assets"]) {
            // Counted before use, so messages number assets from 1.
            ++index;
            AssetEntry entry = Entry(item, index);
            // emplace leaves an existing key's index alone, so the message can name the first use:
            // with keys A, B, A, asset 3 fails as "first used by asset 1".
            if (auto [it, added] = firstIndex.emplace(entry.key, index); !added)
                FailEntry(index, entry.key, "key",
                          "duplicate key (first used by asset " + std::to_string(it->second) + ")");
            out.push_back(std::move(entry));
        }
        return out;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw DataError(source_ + ": " + what); }

    [[noreturn]] void FailEntry(std::size_t index, const std::string& key, const std::string& field,
                                const std::string& what) const {
        std::ostringstream msg;
        msg << source_ << ": asset " << index;
        // An entry without a usable key is identified by its position alone.
        if (!key.empty()) msg << " '" << key << "'";
        msg << ": field '" << field << "': " << what;
        throw DataError(msg.str());
    }

    AssetEntry Entry(const Json& item, std::size_t index) const {
        if (!item.is_object()) FailEntry(index, "", "assets", "expected an object");
        AssetEntry e;
        // The key is read before the other fields so that their messages can name it. Missing,
        // empty and non-string keys all leave it empty and fail alike on the next line.
        if (item.contains("key") && item["key"].is_string()) e.key = item["key"].get<std::string>();
        if (e.key.empty()) FailEntry(index, "", "key", "expected a non-empty string");
        for (const auto& [name, v] : item.items())
            if (!kEntryKeys.contains(name)) FailEntry(index, e.key, name, "unknown key");

        if (!item.contains("path")) FailEntry(index, e.key, "path", "missing");
        if (!item["path"].is_string() || item["path"].get<std::string>().empty())
            FailEntry(index, e.key, "path", "expected a non-empty string");
        e.path = item["path"].get<std::string>();
        if (const char* why = PathProblem(e.path)) FailEntry(index, e.key, "path", "'" + e.path + "' " + why);

        if (!item.contains("kind") || !item["kind"].is_string())
            FailEntry(index, e.key, "kind", "expected the name of an asset kind");
        e.kind = item["kind"].get<std::string>();
        if (!kinds_.Contains(e.kind)) FailEntry(index, e.key, "kind", "unknown kind '" + e.kind + "'");

        if (item.contains("labels")) {
            const Json& labels = item["labels"];
            if (!labels.is_array()) FailEntry(index, e.key, "labels", "expected a list of strings");
            for (const Json& l : labels) {
                if (!l.is_string() || l.get<std::string>().empty())
                    FailEntry(index, e.key, "labels", "expected a list of non-empty strings");
                std::string label = l.get<std::string>();
                // Repeats are refused within one entry only; different entries may share a label.
                if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end())
                    FailEntry(index, e.key, "labels", "label '" + label + "' listed twice");
                e.labels.push_back(std::move(label));
            }
        }
        return e;
    }

    // Why a path may not be used, or nullptr.
    static const char* PathProblem(const std::string& text) {
        if (IsPlainRelativePath(text)) return nullptr;
        const std::filesystem::path p(text);
        if (p.has_root_path()) return "is absolute; paths are relative to the manifest's folder";
        // Looked for in the raw text because on POSIX systems a backslash is an ordinary file name
        // character, which std::filesystem would not split on.
        if (text.find('\\') != std::string::npos) return "uses '\\'; separate folders with '/'";
        // Purely lexical, without touching the disk: "a/../b" becomes "b" and is accepted, while
        // "a/../../b" becomes "../b" and is refused.
        const std::filesystem::path normal = p.lexically_normal();
        if (!normal.empty() && *normal.begin() == "..") return "leaves the asset folder";
        // "a/.." reduces to "." and "a/" keeps its trailing slash, so neither names a file.
        if (normal.empty() || normal == "." || !normal.has_filename()) return "does not name a file";
        return nullptr;
    }

    const std::string& source_;
    const AssetLoaderRegistry& kinds_;
};

}  // namespace

AssetManifest AssetManifest::FromText(const std::string& text, const std::string& source, std::string root,
                                      const AssetLoaderRegistry& kinds) {
    const Json doc = ParseJson(text, source);
    AssetManifest m;
    m.entries_ = ManifestChecker(source, kinds).Run(doc);
    m.source_ = source;
    // A manifest path without a folder, such as "catalogue.json", has an empty parent path and so
    // gets the current folder as its root.
    m.root_ = root.empty() ? std::string(".") : std::move(root);
    m.normalRoot_ = std::filesystem::path(m.root_).lexically_normal().string();
    return m;
}

AssetManifest AssetManifest::FromFile(const std::string& path, const AssetLoaderRegistry& kinds) {
    return FromText(ReadDataFile(path), path, std::filesystem::path(path).parent_path().string(), kinds);
}

std::string AssetManifest::FullPath(const AssetEntry& entry) const {
    // Normalising the root once and joining a plain path to it gives what normalising the whole would.
    if (!normalRoot_.empty() && IsPlainRelativePath(entry.path)) {
        // Prefixing "." would give "./a", which is not in normal form.
        if (normalRoot_ == ".") return entry.path;
        // Normalising keeps a trailing slash, so both "assets" and "assets/" must yield
        // "assets/ui/x.json" without a doubled separator.
        return normalRoot_.back() == '/' ? normalRoot_ + entry.path : normalRoot_ + '/' + entry.path;
    }
    return (std::filesystem::path(root_) / entry.path).lexically_normal().string();
}

}  // namespace ew
