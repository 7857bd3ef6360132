#pragma once
// A small world for the game's audio (the game's world set-up): the mixer in its null-device mode
// with the project's three groups, an asset catalogue over a manifest of short WAV clips written into a
// temporary folder (music, effects and two voice sets under their labels), a headless device and the save
// store.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "assets/TempAssetFolder.h"
#include "audio/AudioTestSupport.h"
#include "audio/GameAudioComponents.h"
#include "audio/PlayerVoices.h"
#include "foundation/SaveData.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/core/ClassWide.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/device/HeadlessDevice.h"

namespace ew::test {

// Stands in for the loader: the component of the scene that holds the current walker's voices.
class TestVoices : public Component, public PlayerVoices {
public:
    const VoiceClipMap& PlayerVoiceClips() const override { return clips; }
    float PlayerVoiceVolume() const override { return volume; }

    VoiceClipMap clips;
    float volume = 0.7f;
};

inline const std::vector<std::string> kVoiceNames{"walk_1",  "walk_2",  "lifting_1", "lifting_2", "die_1",
                                                  "die_2",   "die_3",   "run_1",     "run_2",     "run_3",
                                                  "clear_1", "clear_2", "clear_3"};

class GameAudioWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    GameAudioWorld() {
        ResetClassWideFields();
        registry.Register<TestVoices>("TestVoices");
        WriteManifest();
        GameSetupOptions setup;
        setup.manifests = {folder.Path("catalogue.json")};
        setup.device =
            std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Audio", "1.0"}, folder.Path("data"));
        GameWorld game = MakeGameWorld(registry, std::move(setup));
        world = std::move(game.world);
        mixer = game.mixer;
        catalogue = game.catalogue;
    }
    ~GameAudioWorld() override { ResetClassWideFields(); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) world->Frame(kFrame);
    }
    SaveData& Save() { return SaveData::Of(*world); }
    float Db(const std::string& parameter) const {
        float db = 1000;
        EXPECT_TRUE(mixer->GetFloat(parameter, db)) << parameter;
        return db;
    }

    testing_support::TempAssetFolder folder;  // first: outlives the world and its save file
    ComponentRegistry registry;
    std::unique_ptr<World> world;
    AudioMixer* mixer = nullptr;
    AssetCatalogue* catalogue = nullptr;

private:
    // A constant tone of the given length at 8 kHz (resampled to the mixer's rate when loaded).
    static std::string Tone(double seconds) {
        WavBuilder wav;
        wav.sampleRate = 8000;
        wav.Pcm16(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), 4096));
        return wav.BuildString();
    }
    void WriteManifest() {
        struct Clip {
            std::string key;
            std::string label;
            double seconds;
        };
        std::vector<Clip> clips{
            {"Music/BGM_Home", "BGM", 1.0},
            {"Music/BGM_Beginner", "BGM", 1.0},
            {"Music/BGM_Easy", "BGM", 1.0},
            {"Music/BGM_Cloak", "BGM_Cloak", 1.0},
            {"Music/BGM_VS_Lobby", "BGM_VS_Lobby", 1.0},
            {"Music/BGM_VS_Battle1", "BGM_VS_Battle", 1.0},
            {"SE/SE_TapFire", "SE", 2.0},
            {"SE/SE_Coins", "SE", 2.0},
        };
        for (const char* set : {"M_01", "F_01"})
            for (const std::string& line : kVoiceNames)
                clips.push_back({std::string("Voice/") + set + "/" + line, set, 0.5});
        std::string manifest = R"({"format": 1, "assets": [)";
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const std::string path = clips[i].key + ".wav";
            folder.Write(path, Tone(clips[i].seconds));
            manifest += (i ? ",\n" : "\n") + std::string(R"({"key": ")") + clips[i].key + R"(", "path": ")" +
                        path + R"(", "kind": "wav", "labels": [")" + clips[i].label + R"("]})";
        }
        folder.Write("catalogue.json", manifest + "]}");
    }
};

}  // namespace ew::test
