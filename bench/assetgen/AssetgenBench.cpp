// The characters part end to end (36 characters: meshes, glTF files, prefabs, clips, catalogue) and
// the meshes of one character alone. The part's budget is a few seconds of the build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "assetgen/GltfWriter.h"
#include "characters/CharacterParts.h"
#include "characters/CharactersPart.h"

namespace {

namespace fs = std::filesystem;
namespace ag = ew::assetgen;

void CharactersPart(benchmark::State& state) {
    const fs::path out = fs::temp_directory_path() / ("ew_assetgen_bench_" + std::to_string(getpid()));
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const ag::PartContext context{ag::OutputFolder(out), EMBERWALK_RECIPES_DIR};
        ag::RunCharactersPart(context);
        bytes = context.out.bytesWritten();
    }
    fs::remove_all(out);
    state.counters["MB written"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(CharactersPart)->Unit(benchmark::kMillisecond);

void OneCharacterMeshes(benchmark::State& state) {
    const auto recipes = ag::LoadCharacterRecipes(fs::path(EMBERWALK_RECIPES_DIR) / "characters.json");
    const ag::CharacterRecipe& king =
        recipes.at(19);  // one of the busiest: crown, beard, robe, cape, sceptre
    const ag::CharacterRig rig(king);
    const ag::CharacterPalette palette(king);
    std::size_t triangles = 0;
    for (auto _ : state) {
        const ag::PartMeshes parts = ag::BuildCharacterParts(king, rig);
        triangles = 0;
        for (const auto& [joint, mesh] : parts.byJoint) {
            triangles += mesh.triangles().size();
            benchmark::DoNotOptimize(ag::WriteGlb(ag::PartModel(joint, mesh, palette)));
        }
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(OneCharacterMeshes)->Unit(benchmark::kMillisecond);

}  // namespace
