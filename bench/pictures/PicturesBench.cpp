// The pictures part end to end (every picture, the review sheets, the catalogue) and its two kinds
// of work alone: a full figure through the rasteriser and a 2D login-bonus picture. The part's budget
// is well under 30 s of the build on two cores.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "assetgen/pictures/PicturesPart.h"

namespace {

namespace fs = std::filesystem;
namespace ag = ew::assetgen;

void PicturesPart(benchmark::State& state) {
    const fs::path out = fs::temp_directory_path() / ("ew_pictures_bench_" + std::to_string(getpid()));
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const ag::PartContext context{ag::OutputFolder(out), EMBERWALK_RECIPES_DIR};
        ag::RunPicturesPart(context);
        bytes = context.out.bytesWritten();
    }
    fs::remove_all(out);
    state.counters["MB written"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(PicturesPart)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first job whose path starts with `prefix`, drawn over and over.
void DrawJob(benchmark::State& state, const std::string& prefix) {
    const ag::PicturesPlan plan(EMBERWALK_RECIPES_DIR);
    const ag::PictureJob* job = nullptr;
    for (const ag::PictureJob& j : plan.jobs())
        if (!job && j.path.rfind(prefix, 0) == 0) job = &j;
    if (!job) {
        state.SkipWithError("no such picture");
        return;
    }
    for (auto _ : state) {
        const ag::Canvas picture = job->draw();
        benchmark::DoNotOptimize(picture.At(0, 0));
    }
}
void OneFullFigure(benchmark::State& state) {
    DrawJob(state, "stand/");
}
void OneBonusPicture(benchmark::State& state) {
    DrawJob(state, "bonus/coin_box_gold");
}
BENCHMARK(OneFullFigure)->Unit(benchmark::kMillisecond);
BENCHMARK(OneBonusPicture)->Unit(benchmark::kMillisecond);

}  // namespace
