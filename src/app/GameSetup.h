#pragma once
// The one set-up of a World of the game, shared by the app, the tests and the tools: every
// component type of the engine and of the game is registered, and the engine systems, the game's
// systems and the slots of the services that lower layers call (ads, tutorial, versus, unlock
// announcement) are added in the order the frame loop runs them. Callers add what is theirs
// afterwards: a window and its GPU, test components, a provider for a service slot.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/TestAdMode.h"
#include "platform/cloud/AnalyticsClient.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Layers.h"
#include "platform/device/Device.h"
#include "platform/render/ImageAsset.h"

namespace ew {

class AssetCatalogue;
class TestAdNetwork;
class AudioMixer;
class Input;
class PhysicsWorld;
class Renderer;
class UiSystem;
class World;

struct GameSetupOptions {
    LayerTable layers;
    // Audio on the null device and asset loads completing in a fixed order (headless runs, tests).
    bool headless = true;
    std::filesystem::path fontFile;  // the UI font; empty: texts draw nothing
    std::vector<std::string> mixerGroups{"BGM", "SE", "VOICE"};
    // Catalogue files, read in this order once every asset kind is registered.
    std::vector<std::filesystem::path> manifests;
    // The device service's device; a world without one has no data folder, clock or random numbers.
    std::unique_ptr<Device> device;
    // How the built-in ad network answers (the provider of AdNetwork in every world made here).
    TestAdMode ads = TestAdMode::Ready;
    // Where the analytics manager queues its events; null: it only records them (tests).
    std::unique_ptr<AnalyticsClient> analytics;
    // What "image" assets hold: a world that never draws needs only the pictures' sizes.
    ImageContent images = ImageContent::Pixels;
    // Threads reading asset files. 0 reads them on the main thread, so a process that forks copies of
    // itself mid-run (the stage tool's search) holds no thread the copies would lack.
    int assetWorkerThreads = 1;
};

// The world and the systems its callers reach directly.
struct GameWorld {
    std::unique_ptr<World> world;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    AssetCatalogue* catalogue = nullptr;
    PhysicsWorld* physics = nullptr;
    AudioMixer* mixer = nullptr;
    Renderer* renderer = nullptr;
    TestAdNetwork* ads = nullptr;
};

// The registry is filled on its first world and reused as it is by later ones; it must outlive
// the world.
GameWorld MakeGameWorld(ComponentRegistry& registry, GameSetupOptions options);

// The font the game's UI texts use, in an asset folder.
std::filesystem::path GameFontFile(const std::filesystem::path& assetsDir);

}  // namespace ew
