// The real game headless on a Classic stage: launched through "Load" past the tutorial, the stage
// started with a tap and started again with a tap whenever it has ended (a clear or a death leads
// back to Ready), for 100 s of game time at 1/60 s a frame. The walker walks through nearly all of
// it; "walking" is the share of frames in which it moved, "x_real_time" the game seconds played
// per second of wall time, "peak_rss_MB" the most memory the process held (launch and play, with
// the benchmark's own few megabytes).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <stdexcept>

#include "app/Application.h"
#include "classic/GameManager.h"
#include "classic/PlayerManager.h"
#include "foundation/SaveData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace {

constexpr int kFrames = 6000;  // 100 s
constexpr int kMaxLaunchFrames = 600;
constexpr ew::Vec2 kTapPoint{540, 1500};

std::unique_ptr<ew::Application> LaunchToStage() {
    ew::ApplicationOptions options;
    options.assetsDir = ew::Application::DefaultAssetsDir();
    options.generatedAssetsDir = ew::Application::DefaultGeneratedAssetsDir();
    options.images = ew::ImageContent::SizeOnly;  // headless, as a scenario run without screenshots
    auto app = std::make_unique<ew::Application>(options);
    ew::SaveData& save = ew::SaveData::Of(app->world());
    save.SetString("TUTORIAL_CLASSIC", "1");  // past the guided tutorial, which holds the walker
    save.Save();
    app->world().LoadSceneNow("Load");
    for (int i = 0; i < kMaxLaunchFrames; ++i) {
        if (app->world().activeSceneName() == "Classic" &&
            ew::GameManager::state == ew::GameManager::State::Ready && ew::GameManager::playerManager.Get())
            return app;
        app->HeadlessFrame();
    }
    throw std::runtime_error("the stage never became ready");
}

void BM_ClassicStageWalking(benchmark::State& state) {
    int walking = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ew::Application> app;
        try {
            app = LaunchToStage();
        } catch (const std::runtime_error& e) {
            state.SkipWithError(e.what());
            return;
        }
        state.ResumeTiming();
        walking = 0;
        bool released = true;
        ew::Vec3 last{0};
        for (int f = 0; f < kFrames; ++f) {
            if (!released) {
                app->QueuePointer(ew::PointerAction::Up, kTapPoint);
                released = true;
            } else if (ew::GameManager::state == ew::GameManager::State::Ready) {
                app->QueuePointer(ew::PointerAction::Down, kTapPoint);
                released = false;
            }
            app->HeadlessFrame();
            if (const ew::PlayerManager* walker = ew::GameManager::playerManager.Get()) {
                const ew::Vec3 now = walker->transform().position();
                if (now.x != last.x || now.z != last.z) ++walking;
                last = now;
            }
        }
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["walking"] = static_cast<double>(walking) / kFrames;
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrames / 60.0, benchmark::Counter::kIsRate);
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

BENCHMARK(BM_ClassicStageWalking)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
