#include "app/Application.h"

#include <cstdio>
#include <random>
#include <system_error>

#include "app/Scenario.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/device/FixedClock.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenManager.h"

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
        const auto path = base / ("emberwalk-run-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(path)) return path;
    }
    throw std::runtime_error("cannot make a temporary data folder under " + base.string());
}

}  // namespace

std::filesystem::path Application::DefaultAssetsDir() { return EMBERWALK_ASSETS_DIR; }

ApplicationOptions Application::HeadlessOptions(const Scenario& scenario,
                                                const std::optional<std::filesystem::path>& assets) {
    ApplicationOptions o;
    o.assetsDir = assets ? *assets : DefaultAssetsDir();
    o.headless = true;
    if (scenario.dataDir) o.dataDir = *scenario.dataDir;
    o.utc = scenario.utc;
    o.localDate = scenario.localDate;
    o.seed = scenario.seed;
    return o;
}

Application::Application(ApplicationOptions options)
    : options_(std::move(options)), settings_(ProjectSettings::Load(options_.assetsDir / "project.json")) {
    world_ = std::make_unique<World>(registry_, settings_.layers);
    world_->scenes().AddFolder(options_.assetsDir / "scenes");

    input_ = &world_->AddSystem<Input>();
    AssetCatalogueOptions catalogueOptions;
    catalogueOptions.policy =
        options_.headless ? AssetCompletionPolicy::Deterministic : AssetCompletionPolicy::WhenReady;
    auto& catalogue =
        world_->AddSystem<AssetCatalogue>(*world_, (options_.assetsDir / "catalogue.json").string(), catalogueOptions);
    world_->SetAssetKeyCheck([&catalogue](const std::string& key) { return catalogue.Contains(key); });
    world_->AddSystem<TweenManager>();

    const ProductInfo product{settings_.company, settings_.product, settings_.version};
    if (!options_.headless) throw std::logic_error("the windowed mode needs the renderer, which this build has not");
    std::filesystem::path dataDir = options_.dataDir;
    if (dataDir.empty()) dataDir = ownedDataDir_ = MakeFreshFolder();
    auto device = std::make_unique<HeadlessDevice>(product, dataDir);
    auto clock = std::make_unique<FixedClock>(options_.utc, options_.localDate);
    clock_ = clock.get();
    device->SetClock(std::move(clock));
    device->Random().Seed(options_.seed);
    headlessDevice_ = device.get();
    world_->AddSystem<DeviceService>(std::move(device));
    input_->SetScreenSize(Scenario::kScreenWidth, Scenario::kScreenHeight);
}

Application::~Application() {
    world_.reset();
    if (!ownedDataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(ownedDataDir_, ignored);
    }
}

void Application::HeadlessFrame() { world_->Frame(kHeadlessFrameTime); }

void Application::QueuePointer(PointerAction action, Vec2 topLeft) {
    const Vec2 bottomLeft{topLeft.x, static_cast<float>(input_->ScreenHeight()) - topLeft.y};
    const auto kind = action == PointerAction::Down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
    input_->Queue(InputEvent::Finger(kind, 0, bottomLeft));
}

void Application::AdvanceClock(double seconds) {
    if (!clock_) throw std::logic_error("only a headless run has a clock to move");
    clock_->Advance(seconds);
}

int Application::RunInteractive(bool headless, const std::optional<std::filesystem::path>& assets) {
    // Until the renderer exists every run is the headless demo: the start scene for ten seconds.
    if (!headless) std::fprintf(stderr, "emberwalk: no renderer in this build yet; running headless\n");
    ApplicationOptions o;
    o.assetsDir = assets ? *assets : DefaultAssetsDir();
    Application app(o);
    app.world().LoadSceneNow("Empty");
    for (int i = 0; i < 600; ++i) app.HeadlessFrame();
    std::printf("emberwalk %s: headless demo ran %llu frames in scene '%s' (%zu objects)\n",
                app.settings().version.c_str(), static_cast<unsigned long long>(app.world().time().frameCount()),
                app.world().activeSceneName().c_str(), app.world().ObjectCount());
    return 0;
}

}  // namespace ew
