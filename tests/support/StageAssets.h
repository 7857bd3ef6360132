#pragma once
// The game's assets copied into a test's folder with one field of one object of a stage template
// set to a given value: how the bad-data tests feed a stage a broken field. The object is a child
// of the template's root; on a placed prefab the field becomes an override of that instance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Application.h"
#include "assets/TempAssetFolder.h"
#include "platform/core/Fields.h"

namespace ew::testing_support {

inline void WriteAssetsWithStageField(const TempAssetFolder& folder, const std::string& stageFile,
                                      const std::string& object, const std::string& type,
                                      const std::string& field, const Json& value) {
    const std::filesystem::path root = folder.Path("");
    std::filesystem::copy(Application::DefaultAssetsDir(), root, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = root / "stages" / stageFile;
    Json doc = Json::parse(std::ifstream(file));
    bool found = false;
    for (Json& child : doc["objects"][0]["children"]) {
        if (child["name"] != object) continue;
        if (child.contains("prefab")) {
            child["overrides"].push_back(Json{{"type", type}, {field, value}});
            found = true;
            continue;
        }
        for (Json& component : child["components"])
            if (component["type"] == type) {
                component[field] = value;
                found = true;
            }
    }
    ASSERT_TRUE(found) << object << " has no " << type << " in " << stageFile;
    std::ofstream(file) << doc.dump();
}

}  // namespace ew::testing_support
