#pragma once
// The fixture of the core tests: a World whose test components write every call they get into a
// log owned by the fixture, and can be given reactions ("B.Update" -> destroy A) per test.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace ew::test {

using Log = std::vector<std::string>;

constexpr float kTolerance = 1e-4f;

// Two points within `tolerance` of each other; the failure message names both.
inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = kTolerance) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Reaches the fixture's log from components the World builds itself (from files and copies).
class CallLog : public EngineSystem {
public:
    explicit CallLog(Log& lines) : lines(&lines) {}
    void BeginFrame(World&) override { Phase("BeginFrame"); }
    void FixedStep(World&, float) override { Phase("FixedStep"); }
    void AfterSequences(World&) override { Phase("AfterSequences"); }
    void Render(World&) override { Phase("Render"); }
    void OnComponentRemoved(Component&) override { ++removed; }

    Log* lines;
    bool phases = false;  // also write the system steps of each frame
    int removed = 0;
    std::map<std::string, std::function<void(Component&)>, std::less<>> reactions;

private:
    void Phase(const char* what) {
        if (phases) lines->push_back(std::string("system.") + what);
    }
};

// Writes "<label>.<hook>" for each lifecycle call; the label defaults to the object's name.
class Recorder : public Component {
public:
    std::string label;
    static void DescribeFields(FieldList<Recorder>& f) { f.Field("label", &Recorder::label); }

    std::string Label() const { return label.empty() ? gameObject().name : label; }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(std::string_view hook) {
        CallLog* sink = world().GetSystem<CallLog>();
        if (!sink) return;
        std::string key = Label() + "." + std::string(hook);
        sink->lines->push_back(key);
        if (auto it = sink->reactions.find(key); it != sink->reactions.end()) {
            auto reaction = it->second;  // a reaction may replace the table entry
            reaction(*this);
        }
    }
};

// A second registered type, for finding by type and for typed references.
class Marker : public Recorder {
public:
    static void DescribeFields(FieldList<Marker>& f) { f.Field("label", &Marker::label); }
};

// Holds references to objects and components, as scene data and copies fill them in.
class Linker : public Component {
public:
    Handle<GameObject> target;
    Handle<Marker> marker;
    std::vector<Handle<GameObject>> targets;
    float weight = 0;
    static void DescribeFields(FieldList<Linker>& f) {
        f.Field("target", &Linker::target)
            .Field("marker", &Linker::marker)
            .Field("targets", &Linker::targets)
            .Field("weight", &Linker::weight);
    }
};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        registry.Register<Recorder>("Recorder");
        registry.Register<Marker>("Marker");
        registry.Register<Linker>("Linker");
        calls = &world.AddSystem<CallLog>(log);
    }

    // An object with one Recorder; its calls are logged under the object's name.
    Recorder& Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject& go = world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
        return go.AddComponent<Recorder>();
    }
    // Reacts to "<label>.<hook>" with fn, from now on.
    void On(const std::string& key, std::function<void(Component&)> fn) {
        calls->reactions[key] = std::move(fn);
    }
    // Reacts to the next "<label>.<hook>" only.
    void Once(const std::string& key, std::function<void(Component&)> fn) {
        calls->reactions[key] = [this, key, fn = std::move(fn)](Component& c) {
            calls->reactions.erase(key);
            fn(c);
        };
    }
    // The log entries that contain any of the given parts, in order.
    Log Only(std::initializer_list<std::string_view> parts) const {
        Log out;
        for (const std::string& line : log)
            for (std::string_view p : parts)
                if (line.find(p) != std::string::npos) {
                    out.push_back(line);
                    break;
                }
        return out;
    }
    // Runs n frames of one fixed step each.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }

    // The built-in layers and two of the project's own.
    static LayerTable TestLayers() {
        LayerTable layers;
        layers.Define(8, "Water");
        layers.Define(9, "Glass");
        return layers;
    }

    static constexpr float kStep = 1.0f / 60.0f;
    ComponentRegistry registry;
    Log log;
    World world{registry, TestLayers()};
    CallLog* calls = nullptr;
};

}  // namespace ew::test
