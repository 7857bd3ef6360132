// The demo scene (3D and UI) at 540 x 960: one frame (update and draw, then the swap) through GL, and
// the same frame without a GPU (the CPU side), and building the draw order of one camera. Run it under Xvfb with
// Mesa's software GL: xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/render_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "app/DemoPanel.h"
#include "platform/anim/AnimRegistration.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

#ifndef EMBERWALK_ASSETS_DIR
#error "EMBERWALK_ASSETS_DIR must name the asset folder"
#endif

namespace {

// Builds one world with the render, UI, animation and asset systems, loads the demo scene into it
// and lets three benchmarks measure it. The GPU benchmark also opens a window and gives the
// renderer a GL device; the other two leave the window null, so their frames run without a swap.
// Construction includes the scene load and the settling frames and happens before the timed loops,
// which therefore measure a running scene. The systems belong to the world, so the renderer
// pointer kept beside it is valid only while the world lives.
struct DemoScene {
    explicit DemoScene(bool gpu) {
        ew::RegisterRenderComponents(registry);
        ew::RegisterUiComponents(registry);
        ew::RegisterAnimComponents(registry);
        registry.Register<ew::DemoPanel>("DemoPanel");
        // The world is built on the registry, which is declared first so that it is destroyed
        // after the world.
        world = std::make_unique<ew::World>(registry);
        const std::filesystem::path assets = EMBERWALK_ASSETS_DIR;
        world->scenes().AddFolder(assets / "scenes");
        auto& input = world->AddSystem<ew::Input>();
        input.SetScreenSize(540, 960);  // the UI lays out for the window also without a GPU
        auto& ui =
            world->AddSystem<ew::UiSystem>(*world, ew::UiSystemOptions{assets / "fonts" / "DejaVuSans.ttf"});
        auto& catalogue = world->AddSystem<ew::AssetCatalogue>(*world);
        ew::RegisterGltfAssetKind(catalogue.kinds());
        ew::RegisterAnimAssetKinds(catalogue);
        world->AddSystem<ew::AnimatorSystem>();
        catalogue.AddManifest((assets / "catalogue.json").string());
        world->SetAssetKeyCheck([&catalogue](const std::string& key) { return catalogue.Contains(key); });
        renderer = &world->AddSystem<ew::Renderer>();
        // The draw list is fetched through the callback on each request; the captured reference
        // stays good because the same world holds both systems.
        renderer->SetUiSource([&ui] { return &ui.drawList(); });
        if (gpu) {
            window = std::make_unique<ew::Window>(ew::WindowOptions{"render bench", 540, 960, false});
            renderer->AttachGpu(std::make_unique<ew::GlDevice>(window->api()));
            renderer->SetScreenSize(window->Size(), window->DrawableSize());
        }
        world->LoadSceneNow("Demo");
        // Thirty frames are half a second of game time.
        for (int i = 0; i < 30; ++i) Frame();  // the model loaded, the particles running
    }
    ~DemoScene() {
        // The world goes first because its renderer holds a device made from the window's GL
        // interface. Default member destruction runs in reverse order of declaration and would
        // close the window first.
        world.reset();
        window.reset();
    }
    void Frame() {
        world->Frame(1.0f / 60);
        if (window) window->SwapBuffers();
    }

    ew::ComponentRegistry registry;
    std::unique_ptr<ew::World> world;
    std::unique_ptr<ew::Window> window;
    ew::Renderer* renderer = nullptr;
};

void BM_DemoFrameGpu(benchmark::State& state) {
    std::unique_ptr<DemoScene> scene;
    try {
        scene = std::make_unique<DemoScene>(true);
    } catch (const std::exception& e) {
        // Without a display the window cannot be made; reporting the error here lets the
        // benchmarks without a GPU still run.
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) scene->Frame();
    state.counters["draw_calls"] = scene->renderer->stats().drawCalls;
    state.counters["triangles"] = scene->renderer->stats().triangles;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time is used because drawing and swapping can spend time outside this thread's CPU time.
BENCHMARK(BM_DemoFrameGpu)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_DemoFrameNoGpu(benchmark::State& state) {
    DemoScene scene(false);
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_DemoFrameNoGpu)->Unit(benchmark::kMicrosecond);

void BM_DemoRenderQueue(benchmark::State& state) {
    DemoScene scene(false);
    // The reference is taken once, and the scene must have a main camera, since the result is
    // dereferenced unchecked.
    const ew::Camera& camera = *ew::Camera::Main(*scene.world);
    for (auto _ : state) {
        // No frame runs inside the loop, so every iteration builds the queue from the same scene
        // state.
        auto queue = ew::BuildRenderQueue(*scene.world, camera.Projection(), camera.cullingMask);
        benchmark::DoNotOptimize(queue);
    }
}
BENCHMARK(BM_DemoRenderQueue)->Unit(benchmark::kMicrosecond);

}  // namespace
