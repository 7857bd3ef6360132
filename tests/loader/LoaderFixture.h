#pragma once
// A world as the app builds it (the game's world set-up) for the loader, over a small catalogue written by
// the test: seven backdrop rooms with a "Floor" each, five floors, ten skies, a tutorial stage and stage
// templates (index 0, 23 and 99 of their own, the rest one placeholder), two walkers naming their voice sets,
// two voice sets of one clip each and the unlock pictures. The scenes "Load" (the loader with
// every reference filled and a loading bar) and "Classic" (one marker object) are built in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "assets/TempAssetFolder.h"
#include "classic/ClassicComponents.h"
#include "classic/Load.h"
#include "classic/LoadingBar.h"
#include "foundation/SaveData.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/core/ClassWide.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/render/ImageAsset.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"
#include "services/AnalyticsManager.h"

namespace ew::test {

// Records the loading bar's value after each frame's Update, where the bar has been set.
struct BarProbe : Component {
    Handle<Slider> slider;
    std::vector<float>* seen = nullptr;
    static void DescribeFields(FieldList<BarProbe>& f) { f.Field("slider", &BarProbe::slider); }
    void LateUpdate() override {
        if (seen && slider) seen->push_back(slider->normalizedValue());
    }
};

inline constexpr int kRoomCount = 7;
// Written to the manifest out of name order, so that the loader's sorting shows.
inline const std::vector<std::string> kRoomNames{"3_Castle",  "0_Living",  "6_Study", "1_Kitchen",
                                                 "5_Bedroom", "2_Library", "4_Attic"};

class LoaderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetClassWideFields();
        registry_.Register<BarProbe>("BarProbe");
        WriteAssets();
    }
    void TearDown() override {
        world_.reset();
        ResetClassWideFields();
    }

    // The world on the data folder, with the catalogue (and the given manifest instead of the
    // fixture's); the scenes are not opened yet.
    World& MakeWorld(const std::string& manifest = "catalogue.json") {
        world_.reset();
        GameSetupOptions setup;
        setup.manifests = {folder_.Path(manifest)};
        setup.device =
            std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Walker", "1.0"}, folder_.Path("data"));
        world_ = MakeGameWorld(registry_, std::move(setup)).world;
        world_->scenes().AddBuiltin("Load", LoadScene().dump());
        world_->scenes().AddBuiltin("Classic", R"({"format": 1, "objects": [{"name": "ClassicMarker"}]})");
        return *world_;
    }

    // Opens "Load" and runs frames until "Classic" is open (at most 30).
    void Launch() {
        if (!world_) MakeWorld();
        world_->LoadSceneNow("Load");
        RunUntilClassic();
    }
    void RunUntilClassic() {
        for (int i = 0; i < 30 && world_->activeSceneName() != "Classic"; ++i) Frame();
        ASSERT_EQ(world_->activeSceneName(), "Classic");
    }
    void Frame() { world_->Frame(1.0f / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    Load& Loader() {
        Load* load = Load::Current();
        EXPECT_NE(load, nullptr);
        return *load;
    }
    SaveData& Save() { return SaveData::Of(*world_); }

    // Runs one of the loader's sequences on it to its end (at most 30 frames).
    void Run(Task task) {
        auto done = std::make_shared<bool>(false);
        Loader().StartSequence(Finish(std::move(task), done));
        for (int i = 0; i < 30 && !*done; ++i) Frame();
        ASSERT_TRUE(*done) << "the sequence did not end";
    }

    // The stage template keys the "Load" scene lists: 0, 23 and 99 their own, the rest the placeholder.
    static std::string StageKey(int i) {
        if (i == 0 || i == 23 || i == 99) return "Stage/" + std::to_string(i);
        return "Stage/Placeholder";
    }
    static std::string CharaKey(int i) { return i == 0 ? "Character/Ann" : "Character/Bob"; }

    // The active objects named like a backdrop room, roots only.
    std::vector<GameObject*> Rooms(bool includeInactive = true) const {
        std::vector<GameObject*> rooms;
        for (GameObject* root : world_->RootObjects())
            if (root->name.rfind("StageBase", 0) == 0 && (includeInactive || root->activeSelf()))
                rooms.push_back(root);
        return rooms;
    }

    testing_support::TempAssetFolder folder_;
    ComponentRegistry registry_;
    std::unique_ptr<World> world_;

private:
    static Task Finish(Task task, std::shared_ptr<bool> done) {
        co_await std::move(task);
        *done = true;
    }

    nlohmann::json LoadScene() const {
        using nlohmann::json;
        json stages = json::array();
        for (int i = 0; i < 100; ++i) stages.push_back(StageKey(i));
        json load = {{"type", "Load"},
                     {"_charaReference", {CharaKey(0), CharaKey(1)}},
                     {"_realityImgReference", {"Picture/R0", "Picture/R1", "Picture/R2", "Picture/R3"}},
                     {"_unlockRareBackReference",
                      {"Picture/B0", "Picture/B1", "Picture/B2", "Picture/B3", "Picture/B4"}},
                     {"_unlockModeReference", {"Picture/M0", "Picture/M1", "Picture/M2"}},
                     {"_loginBonusImgReference", {"Picture/W0"}},
                     {"bonusImgReference", {"Picture/C0", "Picture/C1"}},
                     {"_skyReference", json::array()},
                     {"_floorReference", json::array()},
                     {"_stageTutorialReference", {"Stage/Tutorial"}},
                     {"_stageReference", stages},
                     {"realityImgCount", 4},
                     {"rareBackImgCount", 5},
                     {"modeImageCount", 3}};
        for (int i = 0; i < 10; ++i) load["_skyReference"].push_back("Sky/" + std::to_string(i));
        for (int i = 0; i < 5; ++i) load["_floorReference"].push_back("Floor/" + std::to_string(i));
        json bar = {{"id", 2},
                    {"name", "Bar"},
                    {"components",
                     {{{"type", "Slider"}, {"interactable", false}},
                      {{"type", "LoadingBar"}, {"slider", {{"ref", 2}}}},
                      {{"type", "BarProbe"}, {"slider", {{"ref", 2}}}}}}};
        return {{"format", 1}, {"objects", {{{"id", 1}, {"name", "Loader"}, {"components", {load}}}, bar}}};
    }

    void WriteAssets() {
        using nlohmann::json;
        json assets = json::array();
        auto add = [&assets](const std::string& key, const std::string& path, const std::string& kind,
                             std::vector<std::string> labels = {}) {
            json entry = {{"key", key}, {"path", path}, {"kind", kind}};
            if (!labels.empty()) entry["labels"] = labels;
            assets.push_back(entry);
        };
        for (const std::string& room : kRoomNames) {
            const std::string name = "StageBase" + room;
            const json prefab = {
                {"format", 1},
                {"objects",
                 {{{"name", name},
                   {"transform",
                    {{"position", {std::stoi(room.substr(0, 1)), -21, 0}}, {"rotation", {0, 30, 0}}}},
                   {"children",
                    {{{"name", "Floor"},
                      {"tag", "Floor"},
                      {"components",
                       {{{"type", "MeshFilter"}, {"primitive", "Plane"}}, {{"type", "MeshRenderer"}}}}}}}}}}};
            folder_.Write("rooms/" + room + ".json", prefab.dump());
            add("StageBase/" + room, "rooms/" + room + ".json", "prefab", {"StageBase"});
        }
        for (int i = 0; i < 5; ++i) {
            folder_.Write("floors/" + std::to_string(i) + ".json",
                          json{{"format", 1}, {"name", "Floor" + std::to_string(i)}}.dump());
            add("Floor/" + std::to_string(i), "floors/" + std::to_string(i) + ".json", "material", {"Floor"});
        }
        for (int i = 0; i < 10; ++i) {
            folder_.Write(
                "skies/" + std::to_string(i) + ".json",
                json{{"format", 1}, {"name", "Sky" + std::to_string(i)}, {"shader", "ProceduralSky"}}.dump());
            add("Sky/" + std::to_string(i), "skies/" + std::to_string(i) + ".json", "material", {"Sky"});
        }
        for (const std::string stage : {"Tutorial", "0", "23", "99", "Placeholder"}) {
            folder_.Write(
                "stages/" + stage + ".json",
                json{{"format", 1}, {"objects", {{{"name", "Stage" + stage}, {"tag", "Stage"}}}}}.dump());
            add("Stage/" + stage, "stages/" + stage + ".json", "prefab");
        }
        const std::vector<std::pair<std::string, std::string>> walkers{{"Ann", "M_01"}, {"Bob", "F_02"}};
        for (const auto& [name, voice] : walkers) {
            const json prefab = {{"format", 1},
                                 {"objects",
                                  {{{"name", name},
                                    {"tag", "PlayerBody"},
                                    {"components", {{{"type", "PlayerManager"}, {"voiceType", voice}}}}}}}};
            folder_.Write("characters/" + name + ".json", prefab.dump());
            add("Character/" + name, "characters/" + name + ".json", "prefab", {"Character"});
        }
        // One line per voice set is enough to tell the sets apart.
        WriteWav("voice/m01_walk_1.wav");
        add("Voice/M_01/walk_1", "voice/m01_walk_1.wav", "wav", {"M_01"});
        WriteWav("voice/f02_clear_1.wav");
        add("Voice/F_02/clear_1", "voice/f02_clear_1.wav", "wav", {"F_02"});
        for (const std::string picture :
             {"R0", "R1", "R2", "R3", "B0", "B1", "B2", "B3", "B4", "M0", "M1", "M2", "W0", "C0", "C1"}) {
            WritePicture("pictures/" + picture + ".png");
            add("Picture/" + picture, "pictures/" + picture + ".png", "image");
        }
        folder_.Write("catalogue.json", json{{"format", 1}, {"assets", assets}}.dump());
        // The same, with one backdrop room that cannot be read: the label load fails.
        folder_.Write("broken/rooms/0_Living.json", "{ not json");
        json broken = assets;
        for (json& entry : broken) {
            if (entry["key"] == "StageBase/0_Living") entry["path"] = "broken/rooms/0_Living.json";
        }
        folder_.Write("broken-catalogue.json", json{{"format", 1}, {"assets", broken}}.dump());
    }

    void WritePicture(const std::string& relative) {
        Image image;
        image.width = 1;
        image.height = 1;
        image.rgba = {255, 128, 0, 255};
        folder_.Write(relative, "");
        std::string error;
        ASSERT_TRUE(WritePng(image, folder_.Path(relative), &error)) << error;
    }

    // 16-bit mono PCM at 22.05 kHz, a short non-silent ramp.
    void WriteWav(const std::string& relative) {
        std::string samples;
        for (int i = 0; i < 64; ++i) {
            const auto v = static_cast<std::int16_t>((i - 32) * 500);
            samples.push_back(static_cast<char>(v & 0xff));
            samples.push_back(static_cast<char>((v >> 8) & 0xff));
        }
        auto u32 = [](std::uint32_t v) {
            return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                               static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
        };
        auto u16 = [](std::uint16_t v) {
            return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
        };
        const std::uint32_t rate = 22050;
        const std::string wav = "RIFF" + u32(36 + static_cast<std::uint32_t>(samples.size())) + "WAVE" +
                                "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) +
                                u16(16) + "data" + u32(static_cast<std::uint32_t>(samples.size())) + samples;
        folder_.Write(relative, wav);
    }
};

}  // namespace ew::test
