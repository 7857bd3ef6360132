// The engine core under load: a frame of many updated components, and prefab copies coming and going.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"

namespace ew {
namespace {

class Ticker : public Component {
public:
    void Update() override { ++ticks; }
    long long ticks = 0;
};

class Part : public Component {
public:
    float mass = 1;
    Vec3 offset{0};
    Color tint;
    Handle<GameObject> anchor;
    static void DescribeFields(FieldList<Part>& f) {
        f.Field("mass", &Part::mass)
            .Field("offset", &Part::offset)
            .Field("tint", &Part::tint)
            .Field("anchor", &Part::anchor);
    }
};

void BM_FrameWithUpdatedComponents(benchmark::State& state) {
    ComponentRegistry registry;
    registry.Register<Ticker>("Ticker");
    World world(registry);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.CreateGameObject("Ticker " + std::to_string(i)).AddComponent<Ticker>();
    world.Frame(1.0f / 60.0f);  // every Start done
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWithUpdatedComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A root with 199 children, each child with one Part that refers to the root.
std::string PrefabText(int children) {
    std::string text =
        R"({"format": 1, "objects": [{"id": "root", "name": "Rack", "components": [{"type": "Part"}],
                           "children": [)";
    for (int i = 0; i < children; ++i) {
        if (i) text += ", ";
        text += R"({"name": "Slot)" + std::to_string(i) + R"(", "transform": {"position": [)" +
                std::to_string(i) +
                R"(, 0, 0]}, "components": [{"type": "Part", "mass": 2.5, "offset": [0, 1, 0],
                   "tint": "#FF8000", "anchor": {"ref": "root"}}]})";
    }
    return text + "]}]}";
}

// Copies the prefab and destroys the copy inside each frame, as game code would.
class Spawner : public EngineSystem {
public:
    explicit Spawner(const Prefab& prefab) : prefab_(prefab) {}
    void BeginFrame(World& world) override { world.Destroy(world.Instantiate(prefab_)); }

private:
    const Prefab& prefab_;
};

void BM_InstantiateAndDestroyPrefab(benchmark::State& state) {
    ComponentRegistry registry;
    registry.Register<Part>("Part");
    World world(registry);
    const auto objects = static_cast<int>(state.range(0));
    const Prefab prefab = Prefab::FromText(PrefabText(objects - 1), "bench rack", world.fileOptions());
    world.AddSystem<Spawner>(prefab);
    for (auto _ : state) world.Frame(1.0f / 60.0f);  // the end of the frame removes the copy
    if (world.ObjectCount() != 0) state.SkipWithError("copies were left behind");
    state.SetItemsProcessed(state.iterations());
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * objects), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InstantiateAndDestroyPrefab)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ew
