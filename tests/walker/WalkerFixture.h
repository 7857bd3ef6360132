#pragma once
// A small stage for the walker: the game's world set-up with the layers "Stage" 8 and "Player" 9,
// a headless device, an asset catalogue holding a one-object ragdoll prefab, and a walker
// built in code the way the character prefabs build it: feet at the pivot, a capsule of radius 0.42
// and height 2.2 above it, rotation frozen, the walker's animator parameters. Its sounds go to
// `sounds` (through the walker's sound seam) instead of an audio manager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "audio/PlayerVoices.h"
#include "classic/GameManager.h"
#include "classic/PlayerManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace ew::test {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kStageLayer = 8;
inline constexpr int kPlayerLayer = 9;
inline constexpr const char* kRagdollKey = "Test/Ragdoll";

// The walker with its sound requests written down as "SE SE_Die 1", "VOICE die_2 0.7", "STOP".
class WatchedWalker : public PlayerManager {
public:
    std::vector<std::string>* sounds = nullptr;

protected:
    void RequestSE(const std::string& seName, float volume) override { Add("SE " + seName, volume); }
    void RequestVoice(const std::string& voiceName, float volume) override {
        Add("VOICE " + voiceName, volume);
    }
    void RequestStopVoice() override {
        if (sounds) sounds->push_back("STOP");
    }

private:
    void Add(const std::string& what, float volume) {
        if (!sounds) return;
        char v[16];
        std::snprintf(v, sizeof v, " %g", static_cast<double>(volume));
        sounds->push_back(what + v);
    }
};

// Stands in for the loader's voice map: the thirteen clip names of a set, at volume 0.7.
class TestVoices : public Component, public PlayerVoices {
public:
    TestVoices() {
        for (const char* n : {"walk_1", "walk_2", "lifting_1", "lifting_2", "die_1", "die_2", "die_3",
                              "run_1", "run_2", "run_3", "clear_1", "clear_2", "clear_3"})
            clips[n] = {};
    }
    const VoiceClipMap& PlayerVoiceClips() const override { return clips; }
    float PlayerVoiceVolume() const override { return 0.7f; }
    VoiceClipMap clips;
};

inline LayerTable WalkerLayers() {
    LayerTable layers;
    layers.Define(kStageLayer, "Stage");
    layers.Define(kPlayerLayer, "Player");
    return layers;
}

inline std::shared_ptr<const AnimatorController> WalkerController() {
    return std::make_shared<AnimatorController>(ParseAnimatorController(Json::parse(R"({
      "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Run", "type": "bool"},
                     {"name": "Relax", "type": "bool"}, {"name": "Victory", "type": "bool"},
                     {"name": "Crying", "type": "bool"}, {"name": "Clapping", "type": "bool"},
                     {"name": "Die", "type": "trigger"}, {"name": "Cast Spell", "type": "trigger"}],
      "states": [{"name": "Idle", "clip": "Idle", "loop": true}]})"),
                                                                        "walker.animator.json"));
}

inline std::vector<AnimationClip> WalkerClips() {
    AnimationClip idle;
    idle.name = "Idle";
    idle.length = 1;
    idle.loop = true;
    return {idle};
}

// Heading of a rotation about Y in degrees, in (-180, 180]: 90 faces +X, 0 faces +Z.
inline float Yaw(const Transform& t) {
    const Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class WalkerFixture : public ::testing::Test {
protected:
    WalkerFixture() {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "ragdoll.json") << R"({"format": 1, "objects": [{"name": "Ragdoll"}]})";
        std::ofstream(folder / "catalogue.json")
            << R"({"format": 1, "assets": [{"key": "Test/Ragdoll", "path": "ragdoll.json", "kind": "prefab"}]})";
        GameSetupOptions setup;
        setup.layers = WalkerLayers();
        setup.manifests = {folder / "catalogue.json"};
        setup.device =
            std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Walker", "1.0"}, folder / "data");
        world = MakeGameWorld(registry, std::move(setup)).world;
        GameManager::state = GameManager::State::Play;
    }
    ~WalkerFixture() override {
        world.reset();
        GameManager::state = GameManager::State::Stay;
        std::filesystem::remove_all(folder);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    // A static box on the "Stage" layer.
    GameObject& StageBox(const std::string& name, const Vec3& center, const Vec3& size,
                         const std::string& tag = "Untagged", bool trigger = false) {
        GameObject& go = world->CreateGameObject(name);
        go.tag = tag;
        go.SetLayer(kStageLayer);
        go.transform().SetPosition(center);
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return go;
    }
    // A wide floor whose top is at y = top.
    GameObject& Ground(float top = 0, const std::string& tag = "Untagged") {
        return StageBox("Ground", {0, top - 0.5f, 0}, {40, 1, 10}, tag);
    }
    // A walker with its feet at `feet`, under `parent` if given.
    WatchedWalker& Walker(const Vec3& feet, Transform* parent = nullptr) {
        GameObject& go = world->CreateGameObject("Walker", parent);
        go.tag = "PlayerBody";
        go.SetLayer(kPlayerLayer);
        go.transform().SetPosition(feet);
        Rigidbody& body = go.AddComponent<Rigidbody>();
        body.constraints = RigidbodyConstraints::FreezeRotation;
        CapsuleCollider& capsule = go.AddComponent<CapsuleCollider>();
        capsule.center = {0, 1.1f, 0};
        capsule.radius = 0.42f;
        capsule.height = 2.2f;
        go.AddComponent<Animator>().Setup(WalkerController(), WalkerClips());
        WatchedWalker& walker = go.AddComponent<WatchedWalker>();
        walker.stageLayer = world->layers().GetMask({"Stage"});
        walker.playerRagdoll = AssetRef{kRagdollKey};
        walker.sounds = &sounds;
        return walker;
    }
    static Rigidbody& BodyOf(PlayerManager& w) { return *w.gameObject().GetComponent<Rigidbody>(); }
    static Animator& AnimatorOf(PlayerManager& w) { return *w.gameObject().GetComponent<Animator>(); }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const std::string& s : sounds) n += s == sound;
        return n;
    }

    static std::filesystem::path TestFolder() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return std::filesystem::path(::testing::TempDir()) /
               ("ew_walker_" + std::to_string(getpid()) + "_" + name);
    }

    const std::filesystem::path folder = TestFolder();
    ComponentRegistry registry;
    std::unique_ptr<World> world;
    std::vector<std::string> sounds;
};

}  // namespace ew::test
