// One frame of the real game on a Classic stage in a 540 x 960 window (update, draw and swap, not
// paced): launched through "Load" past the tutorial, the walker started with a tap and started again
// whenever the stage has ended. Each frame is timed on its own; median and p95 are counters, and
// process_cpu_ms is the CPU time of all the process's threads (software GL rasterises on its own)
// per frame, which other load on the machine moves less than the wall time. The save
// data goes to a fresh folder (XDG_DATA_HOME), never the player's. Run it under Xvfb with Mesa's
// software GL on two pinned cores:
//   DISPLAY=:96 LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 taskset -c 2,3 build/release/bench/classic_frame_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"
#include "classic/GameManager.h"
#include "foundation/SaveData.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace {

constexpr int kFrames = 900;  // 15 s of game time
constexpr int kWarmUpFrames = 60;
constexpr int kMaxLaunchFrames = 600;
constexpr ew::Vec2 kTapPoint{270, 750};  // window units, below the stage's buttons

// A data folder of this run alone, removed at the end.
struct FreshDataHome {
    FreshDataHome() {
        std::random_device entropy;
        path = std::filesystem::temp_directory_path() / ("emberwalk-frame-bench-" + std::to_string(entropy()));
        std::filesystem::create_directories(path);
        setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~FreshDataHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Taps the stage into play whenever it waits for one; a tap is down one frame and up the next.
struct Tapper {
    void BeforeFrame(ew::Application& app) {
        if (down) {
            app.QueuePointer(ew::PointerAction::Up, kTapPoint);
            down = false;
        } else if (ew::GameManager::state == ew::GameManager::State::Ready) {
            app.QueuePointer(ew::PointerAction::Down, kTapPoint);
            down = true;
        }
    }
    bool down = false;
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

void BM_ClassicFrameWindowed(benchmark::State& state) {
    const FreshDataHome home;
    ew::ApplicationOptions options;
    options.assetsDir = ew::Application::DefaultAssetsDir();
    options.generatedAssetsDir = ew::Application::DefaultGeneratedAssetsDir();
    options.headless = false;
    std::unique_ptr<ew::Application> app;
    try {
        app = std::make_unique<ew::Application>(options);
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return;
    }
    ew::SaveData& save = ew::SaveData::Of(app->world());
    save.SetString("TUTORIAL_CLASSIC", "1");  // past the guided tutorial, which holds the walker
    save.Save();
    app->world().LoadSceneNow("Load");
    int launch = 0;
    for (; launch < kMaxLaunchFrames && !(app->world().activeSceneName() == "Classic" &&
                                          ew::GameManager::state == ew::GameManager::State::Ready);
         ++launch)
        app->PresentFrame();
    if (launch == kMaxLaunchFrames) {
        state.SkipWithError("the stage never became ready");
        return;
    }
    Tapper tapper;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        tapper.BeforeFrame(*app);
        app->PresentFrame();
    }

    std::vector<double> frameMs;
    int playing = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        frameMs.clear();
        playing = 0;
        const double cpuStart = ProcessCpuMs();
        for (int f = 0; f < kFrames; ++f) {
            tapper.BeforeFrame(*app);
            const auto start = std::chrono::steady_clock::now();
            app->PresentFrame();
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (ew::GameManager::state == ew::GameManager::State::Play) ++playing;
        }
        cpuMs = ProcessCpuMs() - cpuStart;
    }
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p95_ms"] = Percentile(frameMs, 0.95);
    state.counters["process_cpu_ms"] = cpuMs / kFrames;
    state.counters["playing"] = static_cast<double>(playing) / kFrames;
    state.counters["draw_calls"] = app->renderer().stats().drawCalls;
    state.counters["triangles"] = app->renderer().stats().triangles;
    app.reset();
}

}  // namespace

BENCHMARK(BM_ClassicFrameWindowed)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
