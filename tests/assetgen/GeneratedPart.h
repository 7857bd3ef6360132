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

#include "app/ProjectSettings.h"
#include "assetgen/Part.h"
#include "classic/ClassicComponents.h"
#include "platform/anim/AnimRegistration.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/RenderComponents.h"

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

// The project's layers, the render, physics, animation and game components, the gltf, material and
// animation kinds, an animator and a physics world, and the part's catalogue.
class GeneratedPartWorld {
public:
    explicit GeneratedPartWorld(const std::filesystem::path& part) {
        RegisterRenderComponents(registry);
        RegisterPhysicsComponents(registry);
        RegisterAnimComponents(registry);
        RegisterClassicComponents(registry);
        world = std::make_unique<World>(
            registry,
            ProjectSettings::Load(std::filesystem::path(EMBERWALK_ASSETS_DIR) / "project.json").layers);
        catalogue = &world->AddSystem<AssetCatalogue>(*world);
        RegisterGltfAssetKind(catalogue->kinds());
        RegisterMaterialAssetKind(catalogue->kinds());
        RegisterAnimAssetKinds(*catalogue);
        world->AddSystem<AnimatorSystem>();
        world->AddSystem<PhysicsWorld>(*world);
        catalogue->AddManifest((part / "catalogue.json").string());
        world->SetAssetKeyCheck([this](const std::string& key) { return catalogue->Contains(key); });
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
