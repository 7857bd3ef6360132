// One headless run of a Classic stage as the stage tool plays it: the stage opened and started
// (the load, not timed), then stage 4's two taps played to the clear. "x_real_time" is the game
// seconds played per second of wall time, "frames_per_s" the same in frames of 1/60 s.
#include <benchmark/benchmark.h>

#include <optional>

#include "stage/StagePlayer.h"

namespace {

void BM_StageRunToClear(benchmark::State& state) {
    using namespace ew::stagetool;
    const std::vector<TapAction> taps{{12, "FireFloor"}, {90, "FireWall"}};
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<StagePlayer> player;
        player.emplace("Stage/Template/004");
        if (player->startError()) {
            state.SkipWithError(player->startError()->c_str());
            return;
        }
        state.ResumeTiming();
        const RunResult r = player->Play(taps, 30);
        state.PauseTiming();
        if (r.outcome != Outcome::Clear) {
            state.SkipWithError(("the stage did not clear: " + Describe(r)).c_str());
            return;
        }
        gameSeconds += r.seconds;
        player.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(gameSeconds * 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StageRunToClear)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same stage's opening: the load through "Load" and "Classic", the walker placed, the start tap.
void BM_StageOpenToPlay(benchmark::State& state) {
    for (auto _ : state) {
        ew::stagetool::StagePlayer player("Stage/Template/004");
        if (player.startError()) {
            state.SkipWithError(player.startError()->c_str());
            return;
        }
    }
}
BENCHMARK(BM_StageOpenToPlay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
