#pragma once
// For the tests of the asset generator's parts: one part run from the real recipes into a fresh
// temporary folder, what a folder holds (to compare two runs byte for byte), and a world that loads
// the part through the real catalogue with the engine's kinds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/ProjectSettings.h"
#include "assetgen/Part.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"

namespace ew::test {

inline std::filesystem::path GeneratePart(const std::string& name,
                                          void (*run)(const assetgen::PartContext&)) {
    const std::filesystem::path out = std::filesystem::path(::testing::TempDir()) /
                                      ("ew_assetgen_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(out);
    run(assetgen::PartContext{assetgen::OutputFolder(out), EMBERWALK_RECIPES_DIR});
    return out;
}

// Every file below the folder by its relative path, with its bytes.
inline std::map<std::string, std::string> FilesBelow(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[std::filesystem::relative(e.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The game's world set-up with the project's layers over the part's catalogue; with handMade, after
// the hand-made catalogue as in the game (for a part whose prefabs name hand-made assets).
class GeneratedPartWorld {
public:
    explicit GeneratedPartWorld(const std::filesystem::path& part, bool handMade = false) {
        GameSetupOptions setup;
        const std::filesystem::path assets = EMBERWALK_ASSETS_DIR;
        setup.layers = ProjectSettings::Load(assets / "project.json").layers;
        if (handMade) setup.manifests.push_back(assets / "catalogue.json");
        setup.manifests.push_back(part / "catalogue.json");
        GameWorld game = MakeGameWorld(registry, std::move(setup));
        world = std::move(game.world);
        catalogue = game.catalogue;
    }

    template <class T>
    AssetHandle<T> Load(const std::string& key) {
        auto request = catalogue->LoadAsset<T>(key);
        for (int i = 0; i < 5 && !request.IsDone(); ++i) world->Frame(1.0f / 60);
        EXPECT_TRUE(request.Succeeded()) << key << ": " << request.error();
        return request.result();
    }

    template <class T>
    std::vector<AssetHandle<T>> LoadLabel(const std::string& label) {
        auto request = catalogue->LoadAssetsByLabel<T>(label);
        for (int i = 0; i < 10 && !request.IsDone(); ++i) world->Frame(1.0f / 60);
        EXPECT_TRUE(request.Succeeded()) << label << ": " << request.error();
        return request.result();
    }

    // Runs frames until every model of an object's tree is built (part models load on later frames).
    void Settle(int frames = 4) {
        for (int i = 0; i < frames; ++i) world->Frame(1.0f / 60);
    }

    ComponentRegistry registry;
    std::unique_ptr<World> world;
    AssetCatalogue* catalogue = nullptr;
};

}  // namespace ew::test
