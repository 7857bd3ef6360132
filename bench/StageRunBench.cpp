// One headless run of a Classic stage as the stage tool plays it: the stage opened and started
// (the load, not timed), then its taps played to the clear: stage 4's two, and stage 68's, where
// an archer shoots its arrows at a gate until its footing burns. "x_real_time" is the game seconds
// played per second of wall time, "frames_per_s" the same in frames of 1/60 s.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "stage/StagePlayer.h"

namespace {

void RunToClear(benchmark::State& state, const char* stage,
                const std::vector<ew::stagetool::TapAction>& taps) {
    using namespace ew::stagetool;
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<StagePlayer> player;
        player.emplace(stage);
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

void BM_StageRunToClear(benchmark::State& state) {
    RunToClear(state, "Stage/Template/004", {{12, "FireFloor"}, {90, "FireWall"}});
}
BENCHMARK(BM_StageRunToClear)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ArcherStageRunToClear(benchmark::State& state) {
    RunToClear(state, "Stage/Template/068", {{30, "ArcherFooting"}, {150, "Gate"}});
}
BENCHMARK(BM_ArcherStageRunToClear)->Unit(benchmark::kMillisecond)->Iterations(5);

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
