// The input is a scene file. It is either refused whole, by a DataError that names the file, with
// the world as it was, or it is built as the active scene and played for a frame; a file with one
// root is then also instantiated as a prefab. Crashes, sanitizer reports, any other exception, and a
// refused file that left objects behind are findings.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace {

using namespace ew;

void Require(bool condition) {
    if (!condition) std::abort();
}

enum class Mood { Calm, Angry };

// One field of every kind the reader knows, and the lifecycle calls that read them.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    double precise = 0;
    bool flag = false;
    std::string text;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<Vec3> points;
    LayerMask mask;
    AssetRef asset;
    Handle<GameObject> target;
    Handle<Probe> other;
    std::vector<Handle<GameObject>> targets;

    static void DescribeFields(FieldList<Probe>& f) {
        f.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("precise", &Probe::precise)
            .Field("flag", &Probe::flag)
            .Field("text", &Probe::text)
            .Field("v2", &Probe::v2)
            .Field("v3", &Probe::v3)
            .Field("v4", &Probe::v4)
            .Field("turn", &Probe::turn)
            .Field("tint", &Probe::tint)
            .Enum("mood", &Probe::mood, {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}})
            .Field("numbers", &Probe::numbers)
            .Field("points", &Probe::points)
            .Field("mask", &Probe::mask)
            .Field("asset", &Probe::asset)
            .Field("target", &Probe::target)
            .Field("other", &Probe::other)
            .Field("targets", &Probe::targets);
    }
    void Start() override {
        // Follows the references the file made, as game code would.
        if (GameObject* t = target.Get()) Require(&t->world() == &world());
        if (Probe* o = other.Get()) Require(&o->gameObject().world() == &world());
        for (const auto& h : targets)
            if (GameObject* t = h.Get()) Require(&t->world() == &world());
    }
};

LayerTable Layers() {
    LayerTable layers;
    layers.Define(8, "Water");
    return layers;
}

// A prefab the inputs may place by the key "Fuzz/Pair": ids and references of its own, which each
// placed copy must keep inside itself, and two components of one type that overrides pick by index.
constexpr const char* kPair = R"({"objects": [{"id": 1, "name": "Pair",
  "components": [{"type": "Probe", "target": {"ref": 2}, "other": {"ref": 2}, "targets": [{"ref": 1}]}],
  "children": [{"id": 2, "name": "Half", "components": [{"type": "Probe", "count": 1},
                                                        {"type": "Probe", "count": 2}]}]}]})";

World& TheWorld() {
    static ComponentRegistry registry;
    static World world((registry.Register<Probe>("Probe"), registry), Layers());
    static const Prefab pair = [] {
        world.SetPrefabLookup([](const std::string& key) { return key == "Fuzz/Pair" ? &pair : nullptr; });
        return Prefab::FromText(kPair, "pair.json", world.fileOptions());
    }();
    return world;
}

std::size_t CountObjects(const ObjectDef& def) {
    std::size_t n = 1;
    for (const ObjectDef& child : def.children) n += CountObjects(child);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    World& world = TheWorld();
    world.LoadSceneNow(SceneLibrary::kEmpty);
    SceneDef def;
    try {
        def = ParseSceneFile(text, "fuzz.json", world.fileOptions());
    } catch (const DataError& e) {
        Require(std::string_view(e.what()).starts_with("fuzz.json: "));
        world.scenes().AddBuiltin("Fuzz", text);
        try {
            world.LoadSceneNow("Fuzz");
            std::abort();  // the same text cannot pass when loaded as a scene
        } catch (const DataError&) {
        }
        Require(world.ObjectCount() == 0 && world.activeSceneName() == SceneLibrary::kEmpty);
        return 0;
    }
    std::size_t objects = 0;
    for (const ObjectDef& root : def.roots) objects += CountObjects(root);

    world.scenes().AddBuiltin("Fuzz", text);
    world.LoadSceneNow("Fuzz");
    Require(world.ObjectCount() == objects);
    world.Frame(1.0f / 60);
    if (def.roots.size() == 1) {
        const Prefab prefab(def);
        world.Instantiate(prefab);
        Require(world.ObjectCount() == 2 * objects);
        world.Frame(1.0f / 60);
    }
    return 0;
}
