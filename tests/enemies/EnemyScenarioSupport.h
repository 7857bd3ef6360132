#pragma once
// What the enemy scenario tests share: playing a scenario headless, reading the watched objects of
// its report, and copies of the assets with one stage template edited.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "assets/TempAssetFolder.h"

#ifndef EMBERWALK_ENEMY_SCENARIOS
#error "EMBERWALK_ENEMY_SCENARIOS must name the scenario folder"
#endif

// A scenario that ran to its end, or the reason it did not, with the report.
#define ASSERT_PASSED(r) ASSERT_TRUE((r).passed) << (r).message << "\n" << (r).report.dump(1)

namespace ew::enemy_test {

namespace fs = std::filesystem;

inline const fs::path kScenarios = EMBERWALK_ENEMY_SCENARIOS;
inline const fs::path kStages = fs::path(EMBERWALK_ASSETS_DIR) / "stages";

inline OrderedJson ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return OrderedJson::parse(in);
}

inline ScenarioResult Play(const OrderedJson& doc, const std::optional<fs::path>& assets = std::nullopt) {
    const Scenario scenario = Scenario::Parse(doc, "enemy-test.json");
    Application app(Application::HeadlessOptions(scenario, assets));
    ScenarioRunner runner(app);
    return runner.Run(scenario);
}

inline ScenarioResult PlayFile(const std::string& file) {
    return Play(ReadJson(kScenarios / file));
}

// The file's steps up to (not including) the step at `keep`, then a snapshot after each of the
// next `frames` frames, watching the given paths.
inline OrderedJson FrameByFrame(const std::string& file, std::size_t keep, int frames,
                                const std::vector<std::string>& watch) {
    OrderedJson doc = ReadJson(kScenarios / file);
    OrderedJson steps = OrderedJson::array();
    for (std::size_t i = 0; i < keep; ++i) steps.push_back(doc["steps"][i]);
    for (int i = 0; i < frames; ++i) {
        steps.push_back({{"frames", 1}});
        steps.push_back({{"snapshot", "frame"}});
    }
    doc["steps"] = steps;
    doc["watch"] = watch;
    return doc;
}

inline bool Missing(const OrderedJson& watched) {
    return watched.value("missing", false);
}

// The declared fields of the watched object's component of that type.
inline OrderedJson Fields(const OrderedJson& watched, const std::string& type) {
    if (Missing(watched)) return OrderedJson();
    for (const auto& c : watched["components"])
        if (c["type"] == type) return c["fields"];
    return OrderedJson();
}

inline float X(const OrderedJson& watched) {
    return watched["position"][0].get<float>();
}

inline float Y(const OrderedJson& watched) {
    return watched["position"][1].get<float>();
}

inline bool Heard(const ScenarioResult& r, const std::string& clip) {
    for (const auto& c : r.report["audio"]["heard"]["se"])
        if (c == clip) return true;
    return false;
}

// A copy of the assets whose stage template `file` (in assets/stages) the edit has changed; the edit
// gets the children of the template's root.
class EditedStage {
public:
    EditedStage(const std::string& file, const std::function<void(OrderedJson& children)>& edit) {
        fs::copy(EMBERWALK_ASSETS_DIR, folder_.Path(""), fs::copy_options::recursive);
        OrderedJson stage = ReadJson(kStages / file);
        edit(stage["objects"][0]["children"]);
        folder_.Write("stages/" + file, stage.dump());
    }
    fs::path path() const { return folder_.Path(""); }

private:
    testing_support::TempAssetFolder folder_;
};

// The object at a path of names ("Guard/Rig/Body") among the children.
inline OrderedJson& Child(OrderedJson& children, const std::string& path) {
    const std::size_t slash = path.find('/');
    for (auto& c : children)
        if (c["name"] == path.substr(0, slash))
            return slash == std::string::npos ? c : Child(c["children"], path.substr(slash + 1));
    throw std::runtime_error("no object " + path);
}

inline void Remove(OrderedJson& children, const std::string& name) {
    for (auto it = children.begin(); it != children.end(); ++it)
        if ((*it)["name"] == name) {
            children.erase(it);
            return;
        }
    throw std::runtime_error("no object " + name);
}

// Sets a field of the first component of that type on the object at the path; below a placed
// prefab, as an override of the instance.
inline void SetField(OrderedJson& children, const std::string& path, const std::string& type,
                     const std::string& field, OrderedJson value) {
    const std::size_t slash = path.find('/');
    for (auto& c : children) {
        if (c["name"] != path.substr(0, slash)) continue;
        if (c.contains("prefab")) {
            OrderedJson entry = {{"type", type}, {field, std::move(value)}};
            if (slash != std::string::npos) entry["object"] = path.substr(slash + 1);
            c["overrides"].push_back(std::move(entry));
            return;
        }
        if (slash != std::string::npos)
            return SetField(c["children"], path.substr(slash + 1), type, field, value);
        for (auto& component : c["components"])
            if (component["type"] == type) {
                component[field] = std::move(value);
                return;
            }
        throw std::runtime_error("no component " + type + " on " + path);
    }
    throw std::runtime_error("no object " + path);
}

// Every snapshot's watched object at `path`, in order.
inline std::vector<OrderedJson> Timeline(const ScenarioResult& r, const std::string& path) {
    std::vector<OrderedJson> out;
    for (const auto& snapshot : r.report["snapshots"]) out.push_back(snapshot["watch"][path]);
    return out;
}

// The stage template (its catalogue name) played frame by frame from the first frame of the run,
// the walker left standing; before the stage is built the watched paths are missing.
inline OrderedJson FromTheStart(const std::string& stage, int frames, const std::vector<std::string>& watch) {
    OrderedJson doc = {{"stage", stage}, {"steps", OrderedJson::array()}, {"watch", watch}};
    for (int i = 0; i < frames; ++i) {
        doc["steps"].push_back({{"frames", 1}});
        doc["steps"].push_back({{"snapshot", "frame"}});
    }
    return doc;
}

// Snapshots (counted from the first) at which the path went from missing to present.
inline std::vector<int> Appearances(const ScenarioResult& r, const std::string& path) {
    std::vector<int> out;
    bool was = false;
    int i = 0;
    for (const OrderedJson& s : Timeline(r, path)) {
        const bool is = !Missing(s);
        if (is && !was) out.push_back(i);
        was = is;
        ++i;
    }
    return out;
}

// Whether a line of the run's log names the object (a path below the stage root) and the field.
inline bool LogNames(const ScenarioResult& r, const std::string& stageRoot, const std::string& object,
                     const std::string& field) {
    const std::string where = "object '" + stageRoot + "/" + object + "'";
    const std::string named = "field '" + field + "'";
    for (const auto& line : r.report["log"]) {
        const std::string text = line.get<std::string>();
        if (text.find(where) != std::string::npos && text.find(named) != std::string::npos) return true;
    }
    return false;
}

}  // namespace ew::enemy_test
