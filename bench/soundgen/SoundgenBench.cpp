// Rendering speed of the synthesiser on the real recipes; the whole sound part must stay a small
// share of the build.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "soundgen/MusicTrack.h"
#include "soundgen/SoundEffect.h"

namespace ew::soundgen {
namespace {

// Times how long one music track, BGM_Home, and one sound effect, SE_Result, take to render from
// the JSON recipes under this folder. Each benchmark loads the recipes and builds its track or
// effect before the timing loop, so parsing stays out of the result.
const std::string kRecipes = EMBERWALK_SOUND_RECIPES;

struct Recipes {
    Json patches = RecipeReader::LoadFile(kRecipes + "/patches.json");
    Json music = RecipeReader::LoadFile(kRecipes + "/music.json");
    Json effects = RecipeReader::LoadFile(kRecipes + "/effects.json");
    // Members are initialised in the order they are declared, so library has to stay below
    // patches, which it reads.
    PatchLibrary library = ReadPatchLibrary(RecipeReader(patches, "patches.json").At("patches"));

    const Json& Find(const Json& list, const std::string& name) const {
        for (const auto& e : list)
            if (e.at("name") == name) return e;
        throw std::runtime_error("no recipe " + name);
    }
};

void BM_RenderMusicTrack(benchmark::State& state) {
    const Recipes r;
    PatternLibrary patterns;
    for (const auto& [name, text] : r.music.at("patterns").items()) patterns[name] = text.get<std::string>();
    const auto track = MusicTrack::Read(RecipeReader(r.Find(r.music.at("tracks"), "BGM_Home"), "BGM_Home"),
                                        r.library, patterns);
    // DoNotOptimize keeps the compiler from dropping a render whose result nothing uses.
    for (auto _ : state) benchmark::DoNotOptimize(track.Render());
    // Reported beside the render time so that the two can be compared.
    state.counters["audio_seconds"] = track.loopSeconds();
}
BENCHMARK(BM_RenderMusicTrack)->Unit(benchmark::kMillisecond);

void BM_RenderEffect(benchmark::State& state) {
    const Recipes r;
    const auto effect =
        SoundEffect::Read(RecipeReader(r.Find(r.effects.at("effects"), "SE_Result"), "SE_Result"), r.library);
    for (auto _ : state) benchmark::DoNotOptimize(effect.Render());
}
BENCHMARK(BM_RenderEffect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ew::soundgen
