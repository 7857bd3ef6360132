#pragma once
// The game's assets copied into a test's folder with small stages of the test's own added: each
// fixture file becomes the template Stage/Template/<name>, so a scenario opens it by name as it
// opens a sandbox ("stage": NAME).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "assets/TempAssetFolder.h"
#include "platform/core/Fields.h"

namespace ew::testing_support {

struct FixtureStage {
    std::string name;            // the template is Stage/Template/<name>
    std::filesystem::path file;  // the stage file to add
};

inline void WriteAssetsWithStages(const TempAssetFolder& folder, const std::vector<FixtureStage>& stages) {
    const std::filesystem::path root = folder.Path("");
    std::filesystem::copy(Application::DefaultAssetsDir(), root, std::filesystem::copy_options::recursive);
    const std::filesystem::path catalogue = root / "catalogue.json";
    Json doc = Json::parse(std::ifstream(catalogue));
    for (const FixtureStage& stage : stages) {
        const std::string path = "stages/fixture_" + stage.name + ".json";
        ASSERT_TRUE(std::filesystem::copy_file(stage.file, root / path)) << stage.file;
        doc["assets"].push_back({{"key", "Stage/Template/" + stage.name},
                                 {"path", path},
                                 {"kind", "prefab"},
                                 {"labels", {"StageTemplate"}}});
    }
    std::ofstream(catalogue) << doc.dump();
}

}  // namespace ew::testing_support
