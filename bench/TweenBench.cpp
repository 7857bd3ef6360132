// Cost of one frame's tween pass with 10,000 move tweens running.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace {

void BM_AdvanceMoveTweens(benchmark::State& state) {
    ew::ComponentRegistry registry;
    ew::World world(registry);
    auto& tweens = world.AddSystem<ew::TweenManager>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        ew::GameObject& go = world.CreateGameObject("mover" + std::to_string(i));
        // Endless, so the same tweens run in every measured frame.
        tweens.Move(go.transform(), {static_cast<float>(i % 100), 5, static_cast<float>(i / 100)}, 1.5f)
            .SetLoops(-1, ew::LoopType::Yoyo);
    }
    for (auto _ : state) world.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AdvanceMoveTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
