/*
 * Builds one run of the game and drives its frames. The constructor prepares a device, clock and
 * analytics client, hands them to MakeGameWorld, then adds online clients and either a window with
 * a GPU or a fixed screen size. RunInteractive tries a windowed run first and falls back to a
 * headless one; other callers step frames themselves through HeadlessFrame or PresentFrame.
 * StandingStill decides whether those frames run and whether the sound is paused. The world
 * borrows the window's GL context and the data folder, so it must go before both.
 */
#include "app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <system_error>
#include <variant>

#include "app/GameSetup.h"
#include "app/OnlineClients.h"
#include "app/Scenario.h"
#include "app/StageOpen.h"
#include "classic/ClassicComponents.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioMixer.h"
#include "platform/cloud/AnalyticsClient.h"
#include "platform/cloud/CloudInstallation.h"
#include "platform/core/ClassWide.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/device/FixedClock.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/device/PlatformDevice.h"
#include "platform/input/Input.h"
#include "platform/render/ImageAsset.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/WindowedLoop.h"
#include "platform/ui/UiSystem.h"
#include "services/AnalyticsSetup.h"

#ifndef EMBERWALK_ASSETS_DIR
#error "EMBERWALK_ASSETS_DIR must name the asset folder"
#endif

namespace ew {

namespace {

// A new, empty folder under the system's temporary folder.
std::filesystem::path MakeFreshFolder() {
    const auto base = std::filesystem::temp_directory_path();
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto path = base / ("emberwalk-run-" + std::to_string(entropy()));
        // create_directory returns false when the folder already exists, so a name in use leads to
        // another draw and a folder left by another run is never shared. Other failures throw.
        if (std::filesystem::create_directory(path)) return path;
    }
    throw std::runtime_error("cannot make a temporary data folder under " + base.string());
}

// The catalogue.json of each subfolder, in name order.
std::vector<std::filesystem::path> GeneratedManifests(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> manifests;
    // Errors are collected here and not reported: a folder that cannot be opened gives an empty
    // list, and an entry that cannot be examined is passed over.
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return manifests;
    for (const auto& part : std::filesystem::directory_iterator(folder, error)) {
        const auto manifest = part.path() / "catalogue.json";
        if (part.is_directory(error) && std::filesystem::is_regular_file(manifest, error))
            manifests.push_back(manifest);
    }
    // Directory iteration has no defined order; sorting makes the manifests load in the same order
    // on every machine.
    std::sort(manifests.begin(), manifests.end());
    return manifests;
}

}  // namespace

std::filesystem::path Application::DefaultAssetsDir() {
    return EMBERWALK_ASSETS_DIR;
}
std::filesystem::path Application::DefaultGeneratedAssetsDir() {
    return EMBERWALK_GENERATED_ASSETS_DIR;
}

ApplicationOptions Application::HeadlessOptions(const Scenario& scenario,
                                                const std::optional<std::filesystem::path>& assets) {
    ApplicationOptions o;
    o.assetsDir = assets ? *assets : DefaultAssetsDir();
    o.generatedAssetsDir = DefaultGeneratedAssetsDir();
    o.headless = true;
    // Without a folder in the scenario, dataDir stays empty and the constructor makes a temporary
    // one.
    if (scenario.dataDir) o.dataDir = *scenario.dataDir;
    o.utc = scenario.utc;
    o.localDate = scenario.localDate;
    o.seed = scenario.seed;
    o.ads = scenario.ads;
    o.adsNoFill = scenario.adsNoFill;
    o.screenWidth = scenario.screenWidth;
    o.screenHeight = scenario.screenHeight;
    // A single Screenshot step anywhere is enough to load pictures with their pixels. Without one
    // they load as sizes only, and Capture refuses to draw.
    const bool draws = std::any_of(scenario.steps.begin(), scenario.steps.end(), [](const ScenarioStep& s) {
        return std::holds_alternative<step::Screenshot>(s);
    });
    o.images = draws ? ImageContent::Encoded : ImageContent::SizeOnly;
    return o;
}

// settings_ reads options_.assetsDir, not the moved-from parameter, which relies on options_ being
// declared before settings_ in the class.
Application::Application(ApplicationOptions options)
    : options_(std::move(options)), settings_(ProjectSettings::Load(options_.assetsDir / "project.json")) {
    const ProductInfo product{settings_.company, settings_.product, settings_.version};
    GameSetupOptions setup;
    setup.layers = settings_.layers;
    setup.headless = options_.headless;
    setup.fontFile = GameFontFile(options_.assetsDir);
    setup.mixerGroups = settings_.mixerGroups;
    setup.ads = options_.ads;
    setup.images = options_.images;
    setup.assetWorkerThreads = options_.assetWorkerThreads;
    setup.manifests.push_back(options_.assetsDir / "catalogue.json");
    for (const auto& manifest : GeneratedManifests(options_.generatedAssetsDir))
        setup.manifests.push_back(manifest);
    if (options_.headless) {
        std::filesystem::path dataDir = options_.dataDir;
        // ownedDataDir_ is set only for a folder made here. It stays empty for a folder the caller
        // named, and so the destructor leaves that one alone.
        if (dataDir.empty()) dataDir = ownedDataDir_ = MakeFreshFolder();
        auto device = std::make_unique<HeadlessDevice>(product, dataDir);
        auto clock = std::make_unique<FixedClock>(options_.utc, options_.localDate);
        // clock_ and headlessDevice_ are plain pointers taken before ownership moves away, the
        // clock to the device and the device to setup. They must not be used once the world is
        // gone.
        clock_ = clock.get();
        device->SetClock(std::move(clock));
        device->Random().Seed(options_.seed);
        headlessDevice_ = device.get();
        setup.device = std::move(device);
    } else {
        setup.device = std::make_unique<PlatformDevice>(product);
    }
    // Read now because setup is moved into MakeGameWorld below.
    const std::filesystem::path dataDir = setup.device->DataDirectory();
    const std::string server = ChooseServer(options_.server, dataDir);
    // One key for the device: two holders of the same file could each register a different one.
    auto installation = std::make_shared<CloudInstallation>(dataDir / kInstallationFile);
    // With no server and no wish to queue, setup.analytics keeps its default. When queueing is
    // asked for, the client is made even with an empty server name.
    if (!server.empty() || options_.queueAnalyticsWithoutServer)
        setup.analytics = MakeGameAnalyticsClient(*setup.device, server, installation);
    // Runs in one process (tests, scenario runs) start from the same class-wide state.
    ResetClassWideFields();
    GameWorld game = MakeGameWorld(registry_, std::move(setup));
    world_ = std::move(game.world);
    world_->scenes().AddFolder(options_.assetsDir / "scenes");
    input_ = game.input;
    // The last use of installation here, so it can be moved; the analytics client, if made, was
    // given the same shared object.
    if (options_.onlineClients)
        AddOnlineClients(*world_, OnlineOptions{server, options_.relayPort, options_.relayTimeoutMs,
                                                std::move(installation)});
    game.ads->SetUnreadyPlacements(options_.adsNoFill);
    renderer_ = game.renderer;

    if (!options_.headless) {
        window_ = std::make_unique<Window>();
        // Frames drawn before the windowed loop runs (PresentFrame) lay the UI out for the window too.
        MatchWindowSize(*window_, *renderer_, *input_);
        // The icon is a generated picture; while it loads (or without it) the desktop's default shows.
        AssetCatalogue& catalogue = *game.catalogue;
        // Asked first because a build without generated pictures has no such key. The load may
        // finish many frames later, so the callback tests the result and the window at that time.
        if (catalogue.Contains("Picture/AppIcon"))
            catalogue.LoadAsset<Image>("Picture/AppIcon").Completed([this](const AssetRequest<Image>& r) {
                if (r.Succeeded() && window_) window_->SetIcon(*r.result());
            });
        // The device uses the window's GL functions, so the window has to exist first and outlive
        // it. The return skips the fixed screen size below, since MatchWindowSize has already set
        // the real one.
        renderer_->AttachGpu(std::make_unique<GlDevice>(window_->api()));
        return;
    }
    // Input and renderer get the same size, so that a tap lands on what is drawn at that place.
    input_->SetScreenSize(options_.screenWidth, options_.screenHeight);
    renderer_->SetScreenSize(screenSize(), screenSize());
}

Application::~Application() {
    // Members are destroyed in reverse order, which would take window_ before world_. Resetting
    // the world first lets its GPU resources go while the GL context still exists, and ends its
    // use of the data folder before that is removed.
    world_.reset();
    if (!ownedDataDir_.empty()) {
        std::error_code ignored;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the process.
        std::filesystem::remove_all(ownedDataDir_, ignored);
    }
}

void Application::HeadlessFrame() {
    if (!StandingStill()) world_->Frame(kHeadlessFrameTime);
}

void Application::PresentFrame() {
    if (StandingStill()) return;
    world_->Frame(kHeadlessFrameTime);
    // The buffers are swapped only with a GPU attached; otherwise nothing was drawn to show.
    if (window_ && renderer_->HasGpu()) window_->SwapBuffers();
}

bool Application::ShowPlayedFrame() {
    // The headless test is needed as well as the window test, because Capture gives a headless run
    // a hidden window.
    if (!window_ || options_.headless) return true;
    if (renderer_->HasGpu()) window_->SwapBuffers();
    SDL_Event event;
    // Drains the queue so the desktop sees a responsive window. Events other than quit are
    // dropped, so real clicks and keys do not disturb the played input.
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) return false;
    return true;
}

void Application::QueuePointer(PointerAction action, Vec2 topLeft) {
    // Flips the vertical axis, as input events count from the bottom: on a screen 1920 high, a tap
    // 100 from the top becomes 1820.
    const Vec2 bottomLeft{topLeft.x, static_cast<float>(input_->ScreenHeight()) - topLeft.y};
    const auto kind =
        action == PointerAction::Down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
    // Down and Up both use finger 0, so an Up ends the touch that the Down before it began.
    input_->Queue(InputEvent::Finger(kind, 0, bottomLeft));
}

void Application::SetFocused(bool focused) {
    focused_ = focused;
    const bool still = StandingStill();
    // The sound follows StandingStill rather than the focus itself. Losing focus in a versus scene
    // changes nothing, and a repeated focus event does not reach the mixer again.
    if (still == soundPaused_) return;
    soundPaused_ = still;
    if (auto* mixer = world_->GetSystem<AudioMixer>()) mixer->SetDevicePaused(still);
}

bool Application::StandingStill() const {
    return !focused_ && world_->activeSceneName() == SceneName::Classic;
}

bool Application::QuitRequested() const {
    const auto* device = world_->GetSystem<DeviceService>();
    return device && device->device().QuitRequested();
}

void Application::AdvanceClock(double seconds) {
    // clock_ is set only by the headless branch of the constructor; a windowed run ends here.
    if (!clock_) throw std::logic_error("only a headless run has a clock to move");
    clock_->Advance(seconds);
}

std::optional<Image> Application::Capture(std::string* error) {
    // Tested before GL is started, since pictures without pixels could not be drawn even with a
    // GPU.
    if (options_.images == ImageContent::SizeOnly) {
        *error = "this run loaded its pictures without their pixels, so it cannot draw them";
        return std::nullopt;
    }
    // True only until the first successful call: the attached GPU is kept, so later captures reuse
    // it. Windowed runs have theirs from the constructor.
    if (!renderer_->HasGpu()) {
        // Headless: a hidden window's context drawing into a framebuffer of the scenario's screen.
        try {
            // The window only supplies a GL context, so its 64 by 64 size does not limit the
            // picture; the offscreen target has the full screen size.
            window_ = std::make_unique<Window>(WindowOptions{"Emberwalk", 64, 64, true});
            auto gpu = std::make_unique<GlDevice>(window_->api());
            gpu->UseOffscreenTarget(options_.screenWidth, options_.screenHeight);
            renderer_->AttachGpu(std::move(gpu));
        } catch (const std::exception& e) {
            // By now unwinding has destroyed the local gpu, so the window goes after the device
            // that uses it. With no GPU attached, the next call tries again.
            window_.reset();
            *error = std::string("screenshots need GL, which this headless run cannot start (") + e.what() + ")";
            return std::nullopt;
        }
    }
    return renderer_->Capture(*world_, error);
}

std::optional<std::string> Application::Screenshot(const std::filesystem::path& path) {
    std::string error;
    const auto image = Capture(&error);
    // An empty return means success. Capture and WritePng both put their reason in error, and
    // WritePng is not tried without an image.
    if (!image || !WritePng(*image, path, &error)) return error;
    return std::nullopt;
}

void Application::OpenFirstScene(const InteractiveOptions& options) {
    // A stage takes precedence: options.scene is ignored when one is given.
    if (!options.stage) {
        world_->LoadSceneNow(options.scene);
        return;
    }
    const AssetCatalogue& catalogue = *world_->GetSystem<AssetCatalogue>();
    const std::optional<std::string> key = FindStageTemplate(catalogue, *options.stage);
    if (!key) throw std::invalid_argument(UnknownStageMessage(catalogue, *options.stage));
    OpenStage(*world_, *key);
}

int Application::RunInteractive(const InteractiveOptions& options) {
    ApplicationOptions o;
    o.assetsDir = options.assets ? *options.assets : DefaultAssetsDir();
    o.generatedAssetsDir = DefaultGeneratedAssetsDir();
    o.headless = options.headless || !Window::DisplayAvailable();
    o.ads = options.ads;
    o.server = options.server;
    o.relayPort = options.relayPort;
    // Set for windowed and headless runs alike, so events of a game without a server are queued as
    // well.
    o.queueAnalyticsWithoutServer = true;
    if (!options.headless && o.headless) std::fprintf(stderr, "emberwalk: no display; running headless\n");
    if (!o.headless) {
        std::unique_ptr<Application> windowed;
        // Only construction is covered. An exception from opening the scene, such as an unknown
        // stage, goes to the caller and does not start a headless run. The constructor takes a
        // copy of o, so it can be used again below.
        try {
            windowed = std::make_unique<Application>(o);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "emberwalk: no window (%s); running headless\n", e.what());
            o.headless = true;
        }
        if (windowed) {
            Application& app = *windowed;
            app.OpenFirstScene(options);
            WindowedLoopOptions loop;
            loop.screenshots = options.screenshots;
            if (auto* ui = app.world().GetSystem<UiSystem>())
                loop.onEvent = [ui](const SDL_Event& e) { ui->HandleSdlEvent(e); };
            // The callbacks hold references to app and a pointer to its UI system. That works
            // because windowed stays alive until RunWindowedLoop has returned.
            loop.onFocusChanged = [&app](bool focused) { app.SetFocused(focused); };
            loop.standingStill = [&app] { return app.StandingStill(); };
            loop.quitRequested = [&app] { return app.QuitRequested(); };
            return RunWindowedLoop(app.world(), *app.window_, *app.renderer_, *app.input_, loop);
        }
    }
    o.images = options.screenshots.empty() ? ImageContent::SizeOnly : ImageContent::Encoded;
    Application app(o);
    app.OpenFirstScene(options);
    // The headless demo: the start scene for ten seconds, or until the last screenshot (drawn offscreen).
    int status = 0;
    std::size_t nextShot = 0;
    auto shots = options.screenshots;
    // The loop below walks the shots with one index that only moves forward, so they must be in
    // frame order. A stable sort keeps shots of the same frame in the order they were asked for.
    std::stable_sort(shots.begin(), shots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < 600; ++i) {
        app.HeadlessFrame();
        // Takes every shot that is due, so two shots for frame 30 are both written before the next
        // frame. One for frame 0 is taken after the first HeadlessFrame.
        for (; nextShot < shots.size() && shots[nextShot].first <= app.world().time().frameCount();
             ++nextShot) {
            if (auto error = app.Screenshot(shots[nextShot].second)) {
                std::fprintf(stderr, "emberwalk: screenshot %s: %s\n",
                             shots[nextShot].second.string().c_str(), error->c_str());
                // A failed shot makes the exit status 1, but the remaining ones are still tried.
                status = 1;
            }
        }
        // Without the test for an empty list, a run with no screenshots would stop after its first
        // frame, as 0 equals 0.
        if (!shots.empty() && nextShot == shots.size()) break;
    }
    std::printf("emberwalk %s: headless demo ran %llu frames in scene '%s' (%zu objects)\n",
                app.settings().version.c_str(),
                static_cast<unsigned long long>(app.world().time().frameCount()),
                app.world().activeSceneName().c_str(), app.world().ObjectCount());
    return status;
}

}  // namespace ew
