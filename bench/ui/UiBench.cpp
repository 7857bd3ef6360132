// Cost of the UI pass on a menu of 200 labelled buttons: building the draw list (glyphs cached
// after the first frame) and one hit test.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace {

// Times two calls of the UI system, building the draw list and one raycast, on a single canvas of
// buttons that each carry an image and a text label. Each benchmark function sets up its own Menu
// before its timing loop, so creating the objects is not measured.
constexpr int kButtons = 200;

struct Menu {
    Menu() : world(registry) {
        ew::RegisterUiComponents(registry);
        world.AddSystem<ew::Input>().SetScreenSize(1080, 1920);
        ui = &world.AddSystem<ew::UiSystem>(world, ew::UiSystemOptions{EMBERWALK_BENCH_FONT});
        ew::GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<ew::Canvas>();
        for (int i = 0; i < kButtons; ++i) {
            ew::GameObject& b = world.CreateGameObject("Button" + std::to_string(i), &canvas.transform());
            auto& rt = b.AddComponent<ew::RectTransform>();
            rt.anchorMin = rt.anchorMax = {0, 0};
            // Lays the buttons out in 4 columns and 50 rows: the last one, i = 199, is in column 3
            // and row 49, at x = 880 and y = 1824. Steps of 260 and 36 against a size of 240 by 32
            // keep neighbours from overlapping.
            rt.anchoredPosition = {static_cast<float>(100 + (i % 4) * 260),
                                   static_cast<float>(60 + (i / 4) * 36)};
            rt.sizeDelta = {240, 32};
            b.AddComponent<ew::UiImage>();
            b.AddComponent<ew::Button>();
            ew::GameObject& label = world.CreateGameObject("Label", &b.transform());
            label.AddComponent<ew::RectTransform>().FillParent();
            auto& text = label.AddComponent<ew::Text>();
            text.text = "Button " + std::to_string(i);
            text.fontSize = 24;
            text.alignment = ew::TextAnchor::MiddleCenter;
        }
        // Done here so that the timed frames find their glyphs already cached.
        ui->BuildDrawList();  // fills the glyph atlas
    }
    // Must stay above world, which is constructed from it; this order also destroys world first.
    ew::ComponentRegistry registry;
    ew::World world;
    ew::UiSystem* ui = nullptr;
};

void BM_BuildDrawList(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) {
        menu.ui->BuildDrawList();
        benchmark::DoNotOptimize(menu.ui->drawList().vertices.data());
    }
    // Counts buttons rather than frames, so the reported rate is buttons per second.
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Menu menu;
    // The point is the middle of the 1080 by 1920 screen set in Menu.
    for (auto _ : state) benchmark::DoNotOptimize(menu.ui->Raycast({540, 960}));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
