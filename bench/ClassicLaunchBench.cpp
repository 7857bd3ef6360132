// Launch to the first interactive frame of "Classic": the start-up scene loads the catalogues,
// backdrop rooms, first stage and character, opens "Classic", which builds the stage and places the
// walker and fades in; the run ends at the first frame where a tap would start the stage. Headless,
// and in a window when a display is there (frames of 1/60 s of game time, drawn and swapped).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "app/Application.h"
#include "classic/GameManager.h"
#include "platform/core/World.h"
#include "platform/ui/UiImage.h"

namespace {

constexpr int kMaxFrames = 600;

// A tap now would start the stage: it is built with its walker, and the fade-in is over.
bool Interactive(ew::World& world) {
    if (world.activeSceneName() != "Classic" || ew::GameManager::state != ew::GameManager::State::Ready ||
        !ew::GameManager::playerManager.Get())
        return false;
    const auto* controller = world.FindObjectOfType<ew::GameManager>();
    const ew::UiImage* fade = controller ? controller->gameOverUI.Get() : nullptr;
    return !fade || fade->color.a == 0.0f;
}

void Launch(benchmark::State& state, bool headless) {
    int frames = 0;
    for (auto _ : state) {
        ew::ApplicationOptions options;
        options.assetsDir = ew::Application::DefaultAssetsDir();
        options.generatedAssetsDir = ew::Application::DefaultGeneratedAssetsDir();
        options.headless = headless;
        // As the game loads them: sizes alone headless without screenshots, files kept to be
        // decoded when drawn in a window.
        options.images = headless ? ew::ImageContent::SizeOnly : ew::ImageContent::Encoded;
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
