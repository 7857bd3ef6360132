// The names the code looks up and the names the assets carry agree: every tag and layer a scene,
// a prefab or the project settings use is one of Tags.h and LayerNames.h, every scene file is one
// of SceneNames.h and every scene the code opens has a file, and the tags the code finds objects
// by are carried by some asset.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/LayerNames.h"
#include "foundation/SceneNames.h"
#include "foundation/Tags.h"

#ifndef EMBERWALK_ASSETS_DIR
#error "EMBERWALK_ASSETS_DIR must name the asset folder"
#endif
#ifndef EMBERWALK_GENERATED_ASSETS_DIR
#error "EMBERWALK_GENERATED_ASSETS_DIR must name the generated asset folder"
#endif

namespace ew {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kAssets = EMBERWALK_ASSETS_DIR;
const fs::path kGenerated = EMBERWALK_GENERATED_ASSETS_DIR;

// Scenes the code opens whose screens are not built yet. When one gets its file, take it off
// this list: from then on the test requires the file.
constexpr std::array<std::string_view, 2> kNotBuiltYet = {SceneName::MultiMode, SceneName::RandomB};

// Tags the built code finds objects by, or that the walker and the stage rules react to, for which
// the scenes and prefabs made so far must carry an object.
constexpr std::array kTagsInUse = {Tag::Stage,      Tag::PlayerDummy, Tag::PlayerBody,  Tag::Goal,
                                   Tag::GoalFront,  Tag::Floor,       Tag::GameManager, Tag::StageSelect,
                                   Tag::MainCamera, Tag::FireBlock,   Tag::IceBlock,    Tag::Trap,
                                   Tag::Wepon,      Tag::VS,          Tag::Fade,        Tag::Finish,
                                   Tag::ResultPlayerDummy, Tag::ResultPlayerDummy2};

template <class List>
bool Listed(const List& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return Json::parse(in);
}

struct NamedObject {
    std::string where;  // file and object path
    std::string tag;
    std::string layer;
};

void Collect(const Json& objects, const std::string& parent, std::vector<NamedObject>& out) {
    for (const Json& o : objects) {
        const std::string path = parent + "/" + o.value("name", std::string("?"));
        out.push_back({path, o.value("tag", std::string(Tag::Untagged)),
                       o.value("layer", std::string(LayerName::Default))});
        if (o.contains("children")) Collect(o["children"], path, out);
    }
}

// Every object of every scene file and of every prefab of the hand-made and generated catalogues.
std::vector<NamedObject> AllObjects() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kAssets / "scenes"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::vector<fs::path> catalogues{kAssets / "catalogue.json"};
    for (const auto& part : fs::directory_iterator(kGenerated))
        if (fs::is_regular_file(part.path() / "catalogue.json"))
            catalogues.push_back(part.path() / "catalogue.json");
    for (const fs::path& catalogue : catalogues) {
        const Json listed = ReadJson(catalogue);
        for (const Json& asset : listed.at("assets"))
            if (asset.at("kind") == "prefab")
                files.push_back(catalogue.parent_path() / asset.at("path").get<std::string>());
    }
    std::vector<NamedObject> objects;
    for (const fs::path& file : files) {
        const Json data = ReadJson(file);
        Collect(data.at("objects"), file.string() + ":", objects);
    }
    return objects;
}

class AssetNamesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { objects_ = new std::vector<NamedObject>(AllObjects()); }
    static void TearDownTestSuite() {
        delete objects_;
        objects_ = nullptr;
    }
    static const std::vector<NamedObject>& objects() { return *objects_; }

private:
    static inline std::vector<NamedObject>* objects_ = nullptr;
};

TEST_F(AssetNamesTest, TheGeneratedPartsAreThere) {
    // Without them the checks below would pass on the hand-made assets alone.
    for (const char* part : {"characters", "props"})
        EXPECT_TRUE(fs::is_regular_file(kGenerated / part / "catalogue.json")) << part;
    EXPECT_GT(objects().size(), 100u);
}

TEST_F(AssetNamesTest, EveryTagAndLayerOfTheAssetsIsANamedOne) {
    for (const NamedObject& o : objects()) {
        EXPECT_TRUE(Listed(Tag::kAllTags, o.tag))
            << o.where << " has the tag \"" << o.tag << "\", which is not in Tags.h";
        EXPECT_TRUE(Listed(LayerName::kAllLayers, o.layer))
            << o.where << " is on the layer \"" << o.layer << "\", which is not in LayerNames.h";
    }
}

TEST_F(AssetNamesTest, TheTagsTheCodeFindsObjectsByAreCarried) {
    std::set<std::string, std::less<>> carried;
    for (const NamedObject& o : objects()) carried.insert(o.tag);
    for (std::string_view tag : kTagsInUse)
        EXPECT_TRUE(carried.contains(tag)) << "no scene or prefab carries the tag \"" << tag << "\"";
}

TEST(AssetNames, TheProjectDefinesTheLayersTheCodeNamesAndNoOthers) {
    std::set<std::string, std::less<>> defined{std::string(LayerName::Default),
                                               std::string(LayerName::IgnoreRaycast),
                                               std::string(LayerName::UI)};  // built into the engine
    const Json project = ReadJson(kAssets / "project.json");
    for (const auto& [index, name] : project.at("layers").items()) {
        EXPECT_TRUE(Listed(LayerName::kAllLayers, name.get<std::string>()))
            << "project.json defines the layer " << index << " \"" << name.get<std::string>()
            << "\", which is not in LayerNames.h";
        defined.insert(name.get<std::string>());
    }
    for (std::string_view layer : LayerName::kAllLayers)
        EXPECT_TRUE(defined.contains(layer)) << "project.json does not define the layer \"" << layer << "\"";
}

TEST(AssetNames, SceneFilesAndSceneNamesMatch) {
    std::set<std::string, std::less<>> files;
    for (const auto& e : fs::directory_iterator(kAssets / "scenes"))
        if (e.path().extension() == ".json") files.insert(e.path().stem().string());
    for (const std::string& file : files)
        EXPECT_TRUE(Listed(SceneName::kAllScenes, file))
            << "scenes/" << file << ".json is not in SceneNames.h";
    for (std::string_view scene : SceneName::kAllScenes) {
        if (Listed(kNotBuiltYet, scene)) {
            EXPECT_FALSE(files.contains(scene))
                << "scenes/" << scene << ".json exists now: take it off the list of scenes not built yet";
        } else {
            EXPECT_TRUE(files.contains(scene))
                << "the code opens \"" << scene << "\", which has no scene file";
        }
    }
}

}  // namespace
}  // namespace ew
