#include "platform/assets/AssetLoaderRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/DataFile.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace ew {

namespace {

// The catalogue's message already names the asset.
Json ParseJson(const AssetBytes& bytes) {
    return ew::ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "");
}

}  // namespace

AssetLoaderRegistry AssetLoaderRegistry::WithBuiltIns() {
    AssetLoaderRegistry r;
    r.Add<std::string>("text", [](AssetBytes bytes, const std::string&) {
        return std::make_shared<std::string>(bytes.begin(), bytes.end());
    });
    r.Add<AssetBytes>("bytes", [](AssetBytes bytes, const std::string&) {
        return std::make_shared<AssetBytes>(std::move(bytes));
    });
    r.Add<Json>("json", [](const AssetBytes& bytes, const std::string&) {
        return std::make_shared<Json>(ParseJson(bytes));
    });
    // The text is parsed on the worker; checking it needs the component registry, so that waits for the main
    // thread.
    r.Add<Prefab, Json>(
        "prefab",
        [](const AssetBytes& bytes, const std::string&) { return std::make_shared<Json>(ParseJson(bytes)); },
        [](Json& doc, const AssetFinishContext& c) {
            SceneFileOptions options = c.world.fileOptions();
            // The check sees every asset key of the file: the prefab keys among them are its templates.
            std::vector<std::string> templates;
            options.hasAsset = [&catalogue = c.catalogue, &templates](const std::string& key) {
                if (catalogue.KindOf(key) == "prefab" &&
                    std::find(templates.begin(), templates.end(), key) == templates.end())
                    templates.push_back(key);
                return catalogue.Contains(key);
            };
            // A placed prefab is copied in and counts as a template, so what it spawns loads with the file.
            options.findPrefab = [&c, &templates](const std::string& key) -> const Prefab* {
                if (c.catalogue.KindOf(key) != "prefab") return nullptr;
                auto placed = std::static_pointer_cast<const Prefab>(c.loadNow(key));
                if (std::find(templates.begin(), templates.end(), key) == templates.end())
                    templates.push_back(key);
                return placed.get();
            };
            auto prefab = std::make_shared<Prefab>(ParseSceneJson(doc, c.path, options));
            prefab->SetTemplateKeys(std::move(templates));
            return prefab;
        },
        [](const Prefab& prefab) { return prefab.templateKeys(); });
    return r;
}

void AssetLoaderRegistry::Add(AssetLoader loader) {
    if (loader.kind.empty()) throw std::invalid_argument("an asset kind needs a name");
    if (!loader.decode)
        throw std::invalid_argument("asset kind '" + loader.kind + "' has no decode function");
    if (byKind_.contains(loader.kind))
        throw std::invalid_argument("asset kind '" + loader.kind + "' is already registered");
    std::string kind = loader.kind;
    byKind_.emplace(std::move(kind), std::make_shared<const AssetLoader>(std::move(loader)));
}

std::shared_ptr<const AssetLoader> AssetLoaderRegistry::Find(std::string_view kind) const {
    auto it = byKind_.find(kind);
    return it == byKind_.end() ? nullptr : it->second;
}

}  // namespace ew
