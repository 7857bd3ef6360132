#pragma once
// Puts the engine together for one run: project settings, component registry, World and its
// systems (input, device, asset catalogue, tweens), and the scene folder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/OnlineClients.h"
#include "app/ProjectSettings.h"
#include "foundation/SceneNames.h"
#include "platform/ads/TestAdMode.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/render/ImageAsset.h"

namespace ew {

class World;
class Input;
class FixedClock;
class HeadlessDevice;
class Renderer;
class Window;
struct Scenario;

enum class PointerAction { Down, Up };

struct ApplicationOptions {
    std::filesystem::path assetsDir;  // holds project.json, catalogue.json and scenes/
    // Built by the asset generators: every <part>/catalogue.json directly inside it is added after
    // the hand-made catalogue, in name order. A folder that does not exist adds nothing.
    std::filesystem::path generatedAssetsDir;
    bool headless = true;
    // Headless runs: the data folder (a fresh temporary one when empty, removed afterwards), the
    // clock's start and the random seed.
    std::filesystem::path dataDir;
    std::string utc = "2026-01-01T00:00:00Z";
    int localDate = 20260101;
    std::uint32_t seed = 0;
    // How the built-in ad network answers, and the placements that report no fill.
    TestAdMode ads = TestAdMode::Ready;
    std::set<std::string> adsNoFill;
    // The game's server (--server); without it, the data folder's setting. Analytics, the record
    // store and, on the same host, the room relay.
    std::optional<std::string> server;
    std::uint16_t relayPort = kDefaultRelayPort;  // --relay-port
    int relayTimeoutMs = 10000;
    // Queue the analytics events in the data folder even when no server is known (the game), rather
    // than only recording them (scenario runs without a server).
    bool queueAnalyticsWithoutServer = false;
    // Headless runs: the screen in pixels the UI lays out for, taps land on and screenshots show.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // What pictures load as. Encoded decodes a picture only when it is first drawn and keeps its
    // pixels on the GPU alone; SizeOnly spares a headless run that takes no screenshot even that,
    // and Screenshot then refuses.
    ImageContent images = ImageContent::Encoded;
    // Threads reading asset files; 0 reads them on the main thread (see GameSetupOptions).
    int assetWorkerThreads = 1;
    // The realtime client and the record store, each with its worker thread. A run that talks to no
    // server and forks copies of itself (the stage tool) goes without them: a copy keeps no thread.
    bool onlineClients = true;
};

// What a run without a scenario does: the scene it opens and the screenshots it writes.
struct InteractiveOptions {
    bool headless = false;
    std::optional<std::filesystem::path> assets;
    std::string scene{SceneName::Load};  // the start-up scene
    // A stage template (key or name) to open the Classic scene on, through the start-up scene.
    std::optional<std::string> stage;
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> screenshots;  // frame, PNG file
    TestAdMode ads = TestAdMode::Ready;
    std::optional<std::string> server;            // the game's server; else the data folder's setting
    std::uint16_t relayPort = kDefaultRelayPort;  // the server's room relay (UDP) port
};

class Application {
public:
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

    // The asset folder the build was made from.
    static std::filesystem::path DefaultAssetsDir();
    // The folder the build's asset generators write to.
    static std::filesystem::path DefaultGeneratedAssetsDir();
    static ApplicationOptions HeadlessOptions(const Scenario& scenario,
                                              const std::optional<std::filesystem::path>& assets);
    // Runs the game until it quits; returns the process exit status.
    // Windowed when a display is there and headless is off, else the headless demo.
    static int RunInteractive(const InteractiveOptions& options);

    explicit Application(ApplicationOptions options);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    World& world() { return *world_; }
    const ProjectSettings& settings() const { return settings_; }
    ComponentRegistry& registry() { return registry_; }

    // One headless frame of exactly kHeadlessFrameTime; none while the application stands still.
    void HeadlessFrame();
    // One frame of kHeadlessFrameTime, shown in the window when there is one.
    void PresentFrame();
    // Shows the frame just played in the window, if there is one, and lets the window answer its
    // events (a run played by the scenario runner, watched in a window); false once it is closed.
    bool ShowPlayedFrame();
    // The headless screen in pixels.
    Vec2 screenSize() const {
        return {static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight)};
    }
    // Scripted pointer input, in pixels of the headless screen with the origin top-left.
    void QueuePointer(PointerAction action, Vec2 topLeftPixels);
    // Moves the headless clock on.
    void AdvanceClock(double seconds);
    // The window's focus. While it is away (minimised, another application in front) Classic
    // stands still: no frame runs and the sound pauses, so play resumes where it was and nothing
    // happens meanwhile; other scenes go on (a versus race does not wait for the player).
    void SetFocused(bool focused);
    bool StandingStill() const;
    // The game asked to quit (the device's Quit).
    bool QuitRequested() const;
    HeadlessDevice* headlessDevice() { return headlessDevice_; }
    Renderer& renderer() { return *renderer_; }
    // Draws the world as it is now into a PNG file (headless runs draw offscreen, starting GL at the
    // first call); the reason when it cannot.
    std::optional<std::string> Screenshot(const std::filesystem::path& path);
    // The same drawing kept in memory (the stage tool's contact sheet); the reason in *error when
    // it cannot be drawn.
    std::optional<Image> Capture(std::string* error);

private:
    // The scene of a run without a scenario, or the start-up scene on the stage it asks for; throws
    // std::invalid_argument for a stage that is no template, before anything is played or saved.
    void OpenFirstScene(const InteractiveOptions& options);

    ApplicationOptions options_;
    ProjectSettings settings_;
    ComponentRegistry registry_;
    std::unique_ptr<World> world_;
    Input* input_ = nullptr;
    HeadlessDevice* headlessDevice_ = nullptr;
    FixedClock* clock_ = nullptr;
    bool focused_ = true;
    bool soundPaused_ = false;
    std::unique_ptr<Window> window_;  // windowed runs, and headless ones once they draw offscreen
    Renderer* renderer_ = nullptr;
    std::filesystem::path ownedDataDir_;  // removed at the end when we made it
};

}  // namespace ew
