/*
 * Turns scene and prefab JSON into trees of ObjectDef values and throws DataError at the first
 * mistake found in the data. Checker goes over the same document twice: CollectIds records the ids
 * and looks up the prefabs, then Object builds the definitions, so a reference may point at an
 * object listed later. A prefab instance becomes a renumbered copy of the prefab's tree, with the
 * instance's own header and then its overrides laid on top. Component fields stay as checked JSON;
 * no live objects are made here. Prefab wraps a parsed definition that has exactly one root.
 */
#include "platform/core/SceneFile.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/DataFile.h"
#include "platform/core/Layers.h"

namespace ew {

namespace {

// Keys outside these sets are errors, so a misspelt "postion" stops the load instead of leaving a
// default in place unnoticed.
const std::set<std::string, std::less<>> kObjectKeys = {"id", "name", "tag", "layer", "active", "transform",
                                                        "components", "children"};
const std::set<std::string, std::less<>> kInstanceKeys = {"id", "name", "prefab", "tag", "layer", "active",
                                                          "transform", "overrides"};
const std::set<std::string, std::less<>> kTransformKeys = {"position", "rotation", "scale"};

// Ids are compared as text, so the number 7 and the string "7" are the same id and clash if both
// are used.
std::string IdText(const Json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

void CollectTreeIds(const ObjectDef& def, std::vector<std::string>& ids) {
    if (!def.id.empty()) ids.push_back(def.id);
    for (const ObjectDef& child : def.children) CollectTreeIds(child, ids);
}

// Rewrites references in place, at any depth of a field's value. An object with a "ref" key counts
// as a reference and is not searched further; an id missing from the map stays as it is. A numeric
// ref that is renamed becomes a string.
void RenameRefs(Json& v, const std::map<std::string, std::string>& names) {
    if (v.is_object()) {
        if (auto ref = v.find("ref"); ref != v.end()) {
            if (auto it = names.find(IdText(*ref)); it != names.end()) *ref = it->second;
            return;
        }
        for (auto& [key, item] : v.items()) RenameRefs(item, names);
    } else if (v.is_array()) {
        for (Json& item : v) RenameRefs(item, names);
    }
}

// The map must hold every non-empty id of the tree, since at() throws on a missing one; Renumber
// builds it from CollectTreeIds for that reason.
void RenameTree(ObjectDef& def, const std::map<std::string, std::string>& names) {
    if (!def.id.empty()) def.id = names.at(def.id);
    for (ComponentDef& c : def.components) RenameRefs(c.fields, names);
    for (ObjectDef& child : def.children) RenameTree(child, names);
}

// An object below `root` by its path of names ("" is the root itself); the first of equal names.
ObjectDef* FindByPath(ObjectDef& root, const std::string& path) {
    ObjectDef* at = &root;
    std::size_t begin = 0;
    // For "a/b", the first round takes "a" (begin 0, end 1) and the second "b" (begin 2, end 3);
    // begin is then 4, past the size of 3, and the loop ends. A name that is not found makes `at`
    // null, which ends the loop too and is returned. The root's own name is not part of the path,
    // so renaming an instance does not disturb its overrides.
    while (at && begin < path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        ObjectDef* next = nullptr;
        for (ObjectDef& child : at->children)
            if (child.name == name) {
                next = &child;
                break;
            }
        at = next;
        begin = end + 1;
    }
    return at;
}

class Checker {
public:
    Checker(const std::string& source, const SceneFileOptions& options)
        : source_(source), options_(options) {}

    SceneDef Run(const Json& doc) {
        if (!doc.is_object()) Fail("", "", "the file must hold a JSON object");
        if (doc.contains("format") && doc["format"] != 1)
            Fail("", "format", "unsupported format (expected 1)");
        for (const auto& [key, v] : doc.items())
            if (key != "format" && key != "objects") Fail("", key, "unknown key");
        if (!doc.contains("objects") || !doc["objects"].is_array())
            Fail("", "objects", "expected a list of objects");
        // All roots are collected before any is built, because the checks in the second pass ask
        // ids_ about objects anywhere in the file.
        for (const Json& obj : doc["objects"]) CollectIds(obj, "");
        SceneDef def;
        def.source = source_;
        for (const Json& obj : doc["objects"]) def.roots.push_back(Object(obj, ""));
        return def;
    }

private:
    // Builds texts such as "level.json: object 'A/B': field 'tag': expected a non-empty string";
    // an empty path or field leaves out its part. Some callers pass a path like "A/B': component
    // 'Light", which relies on the quotes added here to come out as "object 'A/B': component
    // 'Light': ".
    [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& what) const {
        std::ostringstream msg;
        msg << source_ << ": ";
        if (!path.empty()) msg << "object '" << path << "': ";
        if (!field.empty()) msg << "field '" << field << "': ";
        msg << what;
        throw DataError(msg.str());
    }

    // Runs before the object has been checked, so it must cope with anything: a value that is no
    // object, or one without a string name, appears as "?" in the path.
    static std::string Join(const std::string& parent, const Json& obj) {
        const std::string name = obj.is_object() && obj.contains("name") && obj["name"].is_string()
                                     ? obj["name"].get<std::string>()
                                     : "?";
        return parent.empty() ? name : parent + "/" + name;
    }

    // First pass: ids and component types, so that references can be checked in any order.
    void CollectIds(const Json& obj, const std::string& parent) {
        const std::string path = Join(parent, obj);
        if (!obj.is_object()) Fail(parent, "objects", "expected an object");
        if (obj.contains("id")) {
            const Json& id = obj["id"];
            if (!id.is_string() && !id.is_number_integer())
                Fail(path, "id", "expected a string or a whole number");
            // The map keeps the address of the JSON node, so the document must stay unchanged and
            // in place until Run returns.
            if (!ids_.emplace(IdText(id), &obj).second)
                Fail(path, "id", "id " + IdText(id) + " is used twice");
        }
        if (obj.contains("prefab")) {
            prefabOf_[&obj] = FindPrefab(obj["prefab"], path);
            return;  // an instance has no children of its own
        }
        // A "children" value that is not a list is passed over here and reported by Object in the
        // second pass.
        if (obj.contains("children") && obj["children"].is_array())
            for (const Json& child : obj["children"]) CollectIds(child, path);
    }

    const Prefab* FindPrefab(const Json& key, const std::string& path) const {
        if (!key.is_string()) Fail(path, "prefab", "expected a prefab key");
        const std::string name = key.get<std::string>();
        if (!options_.findPrefab)
            Fail(path, "prefab", "prefabs cannot be placed here: there is no catalogue");
        const Prefab* prefab = nullptr;
        std::string error;
        try {
            prefab = options_.findPrefab(name);
        } catch (const DataError& e) {
            // The message is kept and reported through Fail below, so that the error names the
            // object that places the prefab as well as the trouble inside the prefab.
            error = e.what();
        }
        if (!error.empty()) Fail(path, "prefab", "prefab '" + name + "': " + error);
        if (!prefab || prefab->empty()) Fail(path, "prefab", "no prefab with the key '" + name + "'");
        return prefab;
    }

    // Answers for objects that may not have been built yet, so it reads the raw JSON of the first
    // pass. For an instance, the components come from the root of its prefab. The type test runs
    // on each type's sample component, as no live component exists at this point.
    bool HasComponent(const std::string& id, const std::function<bool(const Component&)>& isA) const {
        auto it = ids_.find(id);
        if (it == ids_.end()) return false;
        if (auto instance = prefabOf_.find(it->second); instance != prefabOf_.end()) {
            for (const ComponentDef& c : instance->second->root().components)
                if (isA(c.type->Sample())) return true;
            return false;
        }
        if (!it->second->contains("components") || !(*it->second)["components"].is_array()) return false;
        for (const Json& c : (*it->second)["components"]) {
            // Malformed entries and unknown types are skipped rather than reported, because
            // ComponentOf reports them when it reaches the object itself.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            if (const ComponentType* t = options_.registry->Find(c["type"].get<std::string>());
                t && isA(t->Sample()))
                return true;
        }
        return false;
    }

    Vec3 Vector(const Json& v, const std::string& path, const std::string& field) const {
        if (detail::CheckFloats(v, 3, 3)) Fail(path, field, "expected a list of 3 numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    // Expects that CollectIds has already visited this very node: that pass made sure it is an
    // object and, for an instance, stored its prefab under the node's address.
    ObjectDef Object(const Json& obj, const std::string& parent) {
        const std::string path = Join(parent, obj);
        if (obj.contains("prefab")) return Instance(obj, path);
        ObjectDef def;
        for (const auto& [key, v] : obj.items())
            if (!kObjectKeys.count(key)) Fail(path, key, "unknown key");
        Header(obj, path, def);
        if (obj.contains("components")) {
            if (!obj["components"].is_array()) Fail(path, "components", "expected a list");
            for (const Json& c : obj["components"]) def.components.push_back(ComponentOf(c, path));
        }
        if (obj.contains("children")) {
            if (!obj["children"].is_array()) Fail(path, "children", "expected a list");
            for (const Json& child : obj["children"]) def.children.push_back(Object(child, path));
        }
        return def;
    }

    // The prefab's tree under the instance's name, placement and flags, with the overrides applied.
    ObjectDef Instance(const Json& obj, const std::string& path) {
        for (const auto& [key, v] : obj.items()) {
            // These two get a message of their own; the general check below would only call them
            // unknown.
            if (key == "components" || key == "children")
                Fail(path, key,
                     "a prefab instance takes these from its prefab; change them with \"overrides\"");
            if (!kInstanceKeys.count(key)) Fail(path, key, "unknown key");
        }
        const std::string key = obj["prefab"].get<std::string>();
        // A copy, so that renumbering and overrides touch this instance only and the prefab can be
        // placed again.
        ObjectDef def = prefabOf_.at(&obj)->root();
        // Must come before the overrides. References in an override use the ids of this file, and
        // renaming afterwards could turn a ref to the scene's object "7" into one to the prefab's
        // own "7".
        Renumber(def, obj.contains("id") ? IdText(obj["id"]) : std::string());
        Header(obj, path, def);
        if (obj.contains("overrides")) {
            const Json& list = obj["overrides"];
            if (!list.is_array()) Fail(path, "overrides", "expected a list");
            // Entries apply in list order, so when two set the same field the later one wins.
            for (std::size_t i = 0; i < list.size(); ++i)
                Override(list[i], path, "overrides[" + std::to_string(i) + "]", key, def);
        }
        return def;
    }

    // Gives the copied tree ids no object of this file has, and its root the instance's own id.
    void Renumber(ObjectDef& def, const std::string& instanceId) {
        std::vector<std::string> ids;
        CollectTreeIds(def, ids);
        std::string prefix;
        // The counter only grows, so no two instances in a file share a prefix. A prefix that some
        // id of the file already starts with is skipped: with an id "#1/x" present, the first
        // instance gets "#2/" and the prefab's id "7" becomes "#2/7".
        for (;;) {
            prefix = "#" + std::to_string(++instances_) + "/";
            // Ids are sorted, so if any start with the prefix, the first of them is what
            // lower_bound returns; one lookup is enough.
            auto clash = ids_.lower_bound(prefix);
            if (clash == ids_.end() || !clash->first.starts_with(prefix)) break;
        }
        std::map<std::string, std::string> names;
        for (const std::string& id : ids) names[id] = prefix + id;
        // References inside the prefab to its root must follow the root to the instance's id, so
        // this entry replaces the prefixed one.
        if (!instanceId.empty() && !def.id.empty()) names[def.id] = instanceId;
        RenameTree(def, names);
        // Covers a prefab root that had no id, which RenameTree leaves alone.
        if (!instanceId.empty()) def.id = instanceId;
    }

    // Applies one entry to the copied tree: first picks the object, then sets its flags, then
    // finds the component if "type" is given, and last sets that component's fields. An entry
    // without "type" can change only the object's active flag, tag and layer.
    void Override(const Json& entry, const std::string& path, const std::string& field,
                  const std::string& key, ObjectDef& root) {
        if (!entry.is_object()) Fail(path, field, "expected an object");
        ObjectDef* target = &root;
        std::string where = path;
        if (entry.contains("object")) {
            if (!entry["object"].is_string())
                Fail(path, field + ".object", "expected a path of object names");
            const std::string sub = entry["object"].get<std::string>();
            target = FindByPath(root, sub);
            if (!target) Fail(path, field + ".object", "prefab '" + key + "' has no object '" + sub + "'");
            if (!sub.empty()) where = path + "/" + sub;
        }
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) Fail(where, "active", "expected true or false");
            target->active = entry["active"].get<bool>();
        }
        if (entry.contains("tag")) target->tag = Tag(entry["tag"], where);
        if (entry.contains("layer")) target->layer = Layer(entry["layer"], where);
        ComponentDef* component = nullptr;
        std::string typeName;
        if (entry.contains("type")) {
            if (!entry["type"].is_string()) Fail(where, "type", "expected a component type");
            typeName = entry["type"].get<std::string>();
            const ComponentType* type = options_.registry->Find(typeName);
            if (!type) Fail(where, "type", "unknown component type '" + typeName + "'");
            const std::size_t index = ComponentIndex(entry, where, typeName);
            std::size_t seen = 0;
            for (ComponentDef& c : target->components)
                if (c.type == type && seen++ == index) {
                    component = &c;
                    break;
                }
            if (!component && seen == 0) Fail(where, "type", "the object has no component '" + typeName + "'");
            if (!component)
                Fail(where + "': component '" + typeName, "index",
                     "index " + std::to_string(index) + " is past the last: the object has " +
                         std::to_string(seen) + " of this type");
        } else if (entry.contains("index")) {
            Fail(where, "index", "an index picks a component: it needs the component's \"type\"");
        }
        const std::string inComponent = where + "': component '" + typeName;
        // The context knows the ids written in this file, not the renumbered ones inside the
        // copied tree.
        const FieldCheckContext ctx = CheckContext();
        for (const auto& [name, v] : entry.items()) {
            if (name == "object" || name == "active" || name == "tag" || name == "layer" || name == "type" ||
                name == "index")
                continue;
            // Past this line "type" was given, so typeName is filled in and inComponent reads
            // correctly.
            if (!component) Fail(where, name, "a field override needs the component's \"type\"");
            if (name == "enabled") {
                if (!v.is_boolean()) Fail(inComponent, "enabled", "expected true or false");
                component->enabled = v.get<bool>();
                continue;
            }
            const FieldInfo* info = component->type->FindField(name);
            if (!info) Fail(inComponent, name, "not a field of " + typeName);
            if (FieldError e = info->check(v, ctx)) Fail(inComponent, name, *e);
            // Replaces the prefab's whole value; a list is not merged item by item.
            component->fields[name] = v;
        }
    }

    // Which of the object's components of the override's type it sets: "index", counted from 0 in
    // the order the object lists them (a fire block's two boxes), 0 when left out.
    std::size_t ComponentIndex(const Json& entry, const std::string& where, const std::string& typeName) const {
        if (!entry.contains("index")) return 0;
        const Json& v = entry["index"];
        // The parser keeps 1 as unsigned, but JSON built in code may hold it as a signed number,
        // so both forms are accepted.
        const bool whole = v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0);
        if (!whole)
            Fail(where + "': component '" + typeName, "index", "expected a whole number 0 or more");
        return v.get<std::size_t>();
    }

    std::string Tag(const Json& v, const std::string& path) const {
        if (!v.is_string() || v.get<std::string>().empty()) Fail(path, "tag", "expected a non-empty string");
        return v.get<std::string>();
    }

    // The keys an object and an instance share; each replaces what the object had.
    void Header(const Json& obj, const std::string& path, ObjectDef& def) const {
        if (!obj.contains("name") || !obj["name"].is_string()) Fail(path, "name", "expected a string");
        def.name = obj["name"].get<std::string>();
        if (obj.contains("id")) def.id = IdText(obj["id"]);
        if (obj.contains("tag")) def.tag = Tag(obj["tag"], path);
        if (obj.contains("layer")) def.layer = Layer(obj["layer"], path);
        if (obj.contains("active")) {
            if (!obj["active"].is_boolean()) Fail(path, "active", "expected true or false");
            def.active = obj["active"].get<bool>();
        }
        if (obj.contains("transform")) {
            const Json& t = obj["transform"];
            if (!t.is_object()) Fail(path, "transform", "expected an object");
            for (const auto& [key, v] : t.items())
                if (!kTransformKeys.count(key)) Fail(path, "transform." + key, "unknown key");
            if (t.contains("position")) def.position = Vector(t["position"], path, "transform.position");
            if (t.contains("rotation"))
                def.rotation = EulerToQuat(Vector(t["rotation"], path, "transform.rotation"));
            if (t.contains("scale")) def.scale = Vector(t["scale"], path, "transform.scale");
        }
    }

    // The callbacks hold `this`, so the context must not outlive the Checker. When
    // options_.hasAsset is empty, it is passed on empty and asset keys go unchecked.
    FieldCheckContext CheckContext() const {
        FieldCheckContext ctx;
        ctx.hasObject = [this](const std::string& id) { return ids_.count(id) > 0; };
        ctx.hasComponent = [this](const std::string& id, const std::function<bool(const Component&)>& isA) {
            return HasComponent(id, isA);
        };
        ctx.hasAsset = options_.hasAsset;
        ctx.layers = options_.layers;
        ctx.registry = options_.registry;
        return ctx;
    }

    int Layer(const Json& v, const std::string& path) const {
        if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            // An unsigned value too large for long long turns negative in the conversion and is
            // refused here as well.
            if (n < 0 || n >= LayerTable::kCount) Fail(path, "layer", "expected a layer 0 to 31");
            return static_cast<int>(n);
        }
        if (v.is_string()) {
            // Without a layer table every name ends in the error below; numbers still work.
            if (options_.layers)
                if (auto i = options_.layers->IndexOf(v.get<std::string>())) return *i;
            Fail(path, "layer", "unknown layer '" + v.get<std::string>() + "'");
        }
        Fail(path, "layer", "expected a layer name or number");
    }

    // Builds a component from its JSON. "type" and "enabled" are taken out before the field
    // lookup; every other key must be a field of the type and pass that field's check before its
    // raw value is stored.
    ComponentDef ComponentOf(const Json& c, const std::string& path) const {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(path, "components", "each component needs a \"type\"");
        const std::string typeName = c["type"].get<std::string>();
        ComponentDef def;
        def.type = options_.registry->Find(typeName);
        if (!def.type) Fail(path, "components", "unknown component type '" + typeName + "'");
        // The open quotes are closed by Fail, which wraps its path in a pair of its own.
        const std::string where = path + "': component '" + typeName;
        const FieldCheckContext ctx = CheckContext();
        for (const auto& [key, v] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!v.is_boolean()) Fail(where, "enabled", "expected true or false");
                def.enabled = v.get<bool>();
                continue;
            }
            const FieldInfo* field = def.type->FindField(key);
            if (!field) Fail(where, key, "not a field of " + typeName);
            if (FieldError e = field->check(v, ctx)) Fail(where, key, *e);
            def.fields[key] = v;
        }
        return def;
    }

    // Both references belong to the caller and must outlive the Checker; ParseSceneJson uses it
    // within a single expression.
    const std::string& source_;
    const SceneFileOptions& options_;
    // Filled by the first pass and only read in the second. Both maps point into the document, and
    // prefabOf_ is keyed by node address because an instance need not have an id.
    std::map<std::string, const Json*> ids_;
    std::map<const Json*, const Prefab*> prefabOf_;
    int instances_ = 0;
};

}  // namespace

SceneDef ParseSceneJson(const Json& doc, const std::string& source, const SceneFileOptions& options) {
    // Checker uses the registry without testing it. A missing one is a mistake of the caller, not
    // of the data, hence a different exception type from DataError.
    if (!options.registry) throw std::invalid_argument("ParseSceneJson needs a component registry");
    return Checker(source, options).Run(doc);
}

SceneDef ParseSceneFile(const std::string& text, const std::string& source, const SceneFileOptions& options) {
    return ParseSceneJson(ParseJson(text, source), source, options);
}

Prefab::Prefab(SceneDef def) : def_(std::move(def)) {
    // Reads def_, since def has already been moved from. An empty file is refused just like one
    // with two roots.
    if (def_.roots.size() != 1)
        throw DataError(def_.source + ": a prefab holds exactly one root object, not " +
                        std::to_string(def_.roots.size()));
}

Prefab Prefab::FromText(const std::string& text, const std::string& source, const SceneFileOptions& options) {
    return Prefab(ParseSceneFile(text, source, options));
}

Prefab Prefab::FromFile(const std::string& path, const SceneFileOptions& options) {
    // The path doubles as the source name, so parse errors say which file they come from.
    return FromText(ReadDataFile(path), path, options);
}

}  // namespace ew
