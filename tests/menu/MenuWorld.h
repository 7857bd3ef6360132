#pragma once
// A small world for the home menu and the tap dispatcher: the game's world set-up with a headless
// device in a temporary folder, the audio manager over short effect and music clips (so a test can see which
// effects sound), tweens, and empty stand-ins for the scenes the buttons open ("Option" excepted).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "assets/TempAssetFolder.h"
#include "audio/AudioManager.h"
#include "audio/AudioTestSupport.h"
#include "classic/ClassicComponents.h"
#include "foundation/SaveData.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassWide.h"
#include "platform/core/World.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/ui/Text.h"

namespace ew::test {

// Runs an action once, inside the next frame's Update, as a button's click does: a scene load it
// asks for then happens at the end of that frame.
class FrameAction : public Component {
public:
    std::function<void()> action;
    void Update() override {
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

class MenuWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    MenuWorld() {
        ResetClassWideFields();
        WriteManifest();
        GameSetupOptions setup;
        setup.manifests = {folder.Path("catalogue.json")};
        auto device =
            std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Menu", "2.3.4"}, folder.Path("data"));
        this->device = device.get();
        setup.device = std::move(device);
        GameWorld game = MakeGameWorld(registry, std::move(setup));
        world = std::move(game.world);
        mixer = game.mixer;
        for (const char* scene : {"Home", "Classic", "Cloak", "VSLobby"})
            world->scenes().AddBuiltin(scene, R"({"format": 1, "objects": []})");
        world->LoadSceneNow("Home");
    }
    ~MenuWorld() override {
        world.reset();
        ResetClassWideFields();
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) world->Frame(kFrame);
    }
    SaveData& Save() { return SaveData::Of(*world); }
    // One frame in which the action runs.
    void InFrame(std::function<void()> action) {
        GameObject& runner = world->CreateGameObject("FrameAction");
        runner.AddComponent<FrameAction>().action = std::move(action);
        const Handle<GameObject> kept(&runner);
        RunFrames(1);
        // A scene load in that frame took the runner along already.
        if (GameObject* left = kept.Get()) world->Destroy(*left);
    }

    // The audio manager of the run, with its clip sets loaded.
    void StartAudio() {
        world->CreateGameObject("AudioManager").AddComponent<AudioManager>();
        RunFrames(3);
    }
    // The clips sounding now, by name, sorted.
    std::vector<std::string> Sounding() const {
        std::vector<std::string> names;
        for (const AudioSource* source : world->FindObjectsOfType<AudioSource>())
            if (source->isPlaying()) names.push_back(source->clipName());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool SaveFileWritten() const {
        return std::filesystem::exists(folder.Path("data/Ember Co.Menu.savedata.json"));
    }

    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return world->CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
    Text& MakeText(const std::string& name, GameObject& parent, const std::string& shown = "") {
        Text& text = Make(name, &parent).AddComponent<Text>();
        text.text = shown;
        return text;
    }

    testing_support::TempAssetFolder folder;  // first: outlives the world and its save file
    ComponentRegistry registry;
    std::unique_ptr<World> world;
    AudioMixer* mixer = nullptr;
    HeadlessDevice* device = nullptr;

private:
    void WriteManifest() {
        const char* keys[] = {"SE/SE_TapButton_Positive", "SE/SE_Lock", "SE/SE_CloseAndReturn",
                              "SE/SE_PopUP"};
        std::string manifest = R"({"format": 1, "assets": [)";
        WavBuilder wav;
        wav.sampleRate = 8000;
        // Half a second: still sounding when a test looks, over before the next case.
        wav.Pcm16(std::vector<std::int16_t>(4000, 4096));
        for (const char* key : keys) {
            folder.Write(std::string(key) + ".wav", wav.BuildString());
            manifest += std::string(R"({"key": ")") + key + R"(", "path": ")" + key +
                        R"(.wav", "kind": "wav", "labels": ["SE"]},)";
        }
        folder.Write("Music/BGM_Beginner.wav", wav.BuildString());
        manifest +=
            R"({"key": "Music/BGM_Beginner", "path": "Music/BGM_Beginner.wav", "kind": "wav", "labels": ["BGM"]}]})";
        folder.Write("catalogue.json", manifest);
    }
};

}  // namespace ew::test
