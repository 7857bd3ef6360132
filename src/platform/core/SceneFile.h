#pragma once
// Scene and prefab files: one JSON format, checked whole before anything is built.
//
//   {"format": 1, "objects": [
//     {"id": 1, "name": "Door", "tag": "Untagged", "layer": "Default", "active": true,
//      "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//      "components": [{"type": "Hinge", "enabled": true, "angle": 90, "target": {"ref": 2}}],
//      "children": [ ... ]}]}
//
// Every key but "name" is optional. Object references are {"ref": id} to an object of the same
// file (with a component field: the first component on it of the field's type).
//
// An object may instead place a prefab by its key, with its own name, transform, tag, layer and
// active flag, and overrides of the fields of the prefab's objects (by their path of names below
// the instance; "object" left out is the instance's root):
//
//   {"id": 3, "name": "LeftBomb", "prefab": "Stage/Object/Bomb", "transform": {"position": [2, 0, 0]},
//    "overrides": [{"object": "Fuse", "type": "Bomb", "delay": 2}, {"object": "Spark", "active": false}]}
//
// An override with "type" sets the first component of that type on its object, or the one "index"
// picks (0, 1, ... in the order of the object's components of that type).
//
// The instance is the prefab's tree, copied when the file is read: the prefab must be at hand then
// (SceneFileOptions::findPrefab), and what it names loads with the file that places it. Its objects'
// ids are its own, so ids of the placing file never collide with them, and a reference in an
// override names an object of the placing file.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace ew {

class LayerTable;

// A file that cannot be used, with the file, the object path and the field in its message.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ComponentDef {
    const ComponentType* type = nullptr;
    bool enabled = true;
    Json fields = Json::object();  // checked values of the declared fields
};

struct ObjectDef {
    std::string id;  // empty when the file gives none
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
};

struct SceneDef {
    std::string source;  // file name, for messages
    std::vector<ObjectDef> roots;
};

class Prefab;

struct SceneFileOptions {
    const ComponentRegistry* registry = nullptr;
    const LayerTable* layers = nullptr;
    std::function<bool(const std::string& key)> hasAsset;  // empty: asset keys are not checked
    // The prefab an instance places; nullptr for a key that names no prefab. May throw DataError
    // (the prefab cannot be loaded, or is being read itself: a cycle). Empty: instances are refused.
    std::function<const Prefab*(const std::string& key)> findPrefab;
};

// Parses and checks a whole file; throws DataError naming the file, object path and field.
SceneDef ParseSceneFile(const std::string& text, const std::string& source, const SceneFileOptions& options);
SceneDef ParseSceneJson(const Json& doc, const std::string& source, const SceneFileOptions& options);

// A checked object tree to instantiate, loaded from a file with exactly one root object.
class Prefab {
public:
    Prefab() = default;
    explicit Prefab(SceneDef def);
    static Prefab FromFile(const std::string& path, const SceneFileOptions& options);
    static Prefab FromText(const std::string& text, const std::string& source,
                           const SceneFileOptions& options);

    const ObjectDef& root() const { return def_.roots.front(); }
    const std::string& source() const { return def_.source; }
    bool empty() const { return def_.roots.empty(); }
    // The prefab keys its fields name, once each in file order; set by the loader that checked them.
    const std::vector<std::string>& templateKeys() const { return templateKeys_; }
    void SetTemplateKeys(std::vector<std::string> keys) { templateKeys_ = std::move(keys); }

private:
    SceneDef def_;
    std::vector<std::string> templateKeys_;
};

}  // namespace ew
