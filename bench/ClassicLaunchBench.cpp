// Launch to the first interactive frame of "Classic": the start-up scene loads the catalogues,
// backdrop rooms, first stage and character, opens "Classic", which builds the stage and places the
// walker; the run ends at the first frame where a tap would start the stage. Headless, and in a
// window when a display is there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "app/Application.h"
#include "classic/GameManager.h"
#include "platform/core/World.h"

namespace {

constexpr int kMaxFrames = 600;

bool Interactive(ew::World& world) {
    return world.activeSceneName() == "Classic" && ew::GameManager::state == ew::GameManager::State::Ready &&
           ew::GameManager::playerManager.Get() != nullptr;
}

void Launch(benchmark::State& state, bool headless) {
    int frames = 0;
    for (auto _ : state) {
        ew::ApplicationOptions options;
        options.assetsDir = ew::Application::DefaultAssetsDir();
        options.generatedAssetsDir = ew::Application::DefaultGeneratedAssetsDir();
        options.headless = headless;
        std::unique_ptr<ew::Application> app;
        try {
            app = std::make_unique<ew::Application>(options);
        } catch (const std::runtime_error& e) {
            state.SkipWithError(e.what());
            return;
        }
        app->world().LoadSceneNow("Load");
        for (frames = 0; frames < kMaxFrames && !Interactive(app->world()); ++frames) app->PresentFrame();
        if (frames == kMaxFrames) {
            state.SkipWithError("the stage never became interactive");
            return;
        }
        state.PauseTiming();
        app.reset();  // tearing down is not part of the launch
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

void BM_LaunchToClassicHeadless(benchmark::State& state) {
    Launch(state, true);
}
void BM_LaunchToClassicWindowed(benchmark::State& state) {
    Launch(state, false);
}

}  // namespace

BENCHMARK(BM_LaunchToClassicHeadless)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LaunchToClassicWindowed)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
