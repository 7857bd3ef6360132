#include "platform/core/SceneFile.h"

#include <map>
#include <set>
#include <sstream>

#include "platform/core/DataFile.h"
#include "platform/core/Layers.h"

namespace ew {

namespace {

const std::set<std::string, std::less<>> kObjectKeys = {"id", "name", "tag", "layer", "active", "transform",
                                                        "components", "children"};
const std::set<std::string, std::less<>> kTransformKeys = {"position", "rotation", "scale"};

std::string IdText(const Json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

class Checker {
public:
    Checker(const std::string& source, const SceneFileOptions& options) : source_(source), options_(options) {}

    SceneDef Run(const Json& doc) {
        if (!doc.is_object()) Fail("", "", "the file must hold a JSON object");
        if (doc.contains("format") && doc["format"] != 1) Fail("", "format", "unsupported format (expected 1)");
        for (const auto& [key, v] : doc.items())
            if (key != "format" && key != "objects") Fail("", key, "unknown key");
        if (!doc.contains("objects") || !doc["objects"].is_array())
            Fail("", "objects", "expected a list of objects");
        for (const Json& obj : doc["objects"]) CollectIds(obj, "");
        SceneDef def;
        def.source = source_;
        for (const Json& obj : doc["objects"]) def.roots.push_back(Object(obj, ""));
        return def;
    }

private:
    [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& what) const {
        std::ostringstream msg;
        msg << source_ << ": ";
        if (!path.empty()) msg << "object '" << path << "': ";
        if (!field.empty()) msg << "field '" << field << "': ";
        msg << what;
        throw DataError(msg.str());
    }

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
            if (!id.is_string() && !id.is_number_integer()) Fail(path, "id", "expected a string or a whole number");
            if (!ids_.emplace(IdText(id), &obj).second) Fail(path, "id", "id " + IdText(id) + " is used twice");
        }
        if (obj.contains("children") && obj["children"].is_array())
            for (const Json& child : obj["children"]) CollectIds(child, path);
    }

    bool HasComponent(const std::string& id, const std::function<bool(const Component&)>& isA) const {
        auto it = ids_.find(id);
        if (it == ids_.end() || !it->second->contains("components") || !(*it->second)["components"].is_array())
            return false;
        for (const Json& c : (*it->second)["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            if (const ComponentType* t = options_.registry->Find(c["type"].get<std::string>()); t && isA(t->Sample()))
                return true;
        }
        return false;
    }

    Vec3 Vector(const Json& v, const std::string& path, const std::string& field) const {
        if (detail::CheckFloats(v, 3, 3)) Fail(path, field, "expected a list of 3 numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    ObjectDef Object(const Json& obj, const std::string& parent) {
        const std::string path = Join(parent, obj);
        ObjectDef def;
        for (const auto& [key, v] : obj.items())
            if (!kObjectKeys.count(key)) Fail(path, key, "unknown key");
        if (!obj.contains("name") || !obj["name"].is_string()) Fail(path, "name", "expected a string");
        def.name = obj["name"].get<std::string>();
        if (obj.contains("id")) def.id = IdText(obj["id"]);
        if (obj.contains("tag")) {
            if (!obj["tag"].is_string() || obj["tag"].get<std::string>().empty())
                Fail(path, "tag", "expected a non-empty string");
            def.tag = obj["tag"].get<std::string>();
        }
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
            if (t.contains("rotation")) def.rotation = EulerToQuat(Vector(t["rotation"], path, "transform.rotation"));
            if (t.contains("scale")) def.scale = Vector(t["scale"], path, "transform.scale");
        }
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

    int Layer(const Json& v, const std::string& path) const {
        if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            if (n < 0 || n >= LayerTable::kCount) Fail(path, "layer", "expected a layer 0 to 31");
            return static_cast<int>(n);
        }
        if (v.is_string()) {
            if (options_.layers)
                if (auto i = options_.layers->IndexOf(v.get<std::string>())) return *i;
            Fail(path, "layer", "unknown layer '" + v.get<std::string>() + "'");
        }
        Fail(path, "layer", "expected a layer name or number");
    }

    ComponentDef ComponentOf(const Json& c, const std::string& path) const {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(path, "components", "each component needs a \"type\"");
        const std::string typeName = c["type"].get<std::string>();
        ComponentDef def;
        def.type = options_.registry->Find(typeName);
        if (!def.type) Fail(path, "components", "unknown component type '" + typeName + "'");
        const std::string where = path + "': component '" + typeName;
        FieldCheckContext ctx;
        ctx.hasObject = [this](const std::string& id) { return ids_.count(id) > 0; };
        ctx.hasComponent = [this](const std::string& id, const std::function<bool(const Component&)>& isA) {
            return HasComponent(id, isA);
        };
        ctx.hasAsset = options_.hasAsset;
        ctx.layers = options_.layers;
        ctx.registry = options_.registry;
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

    const std::string& source_;
    const SceneFileOptions& options_;
    std::map<std::string, const Json*> ids_;
};

}  // namespace

SceneDef ParseSceneJson(const Json& doc, const std::string& source, const SceneFileOptions& options) {
    if (!options.registry) throw std::invalid_argument("ParseSceneJson needs a component registry");
    return Checker(source, options).Run(doc);
}

SceneDef ParseSceneFile(const std::string& text, const std::string& source, const SceneFileOptions& options) {
    return ParseSceneJson(ParseJson(text, source), source, options);
}

Prefab::Prefab(SceneDef def) : def_(std::move(def)) {
    if (def_.roots.size() != 1)
        throw DataError(def_.source + ": a prefab holds exactly one root object, not " +
                        std::to_string(def_.roots.size()));
}

Prefab Prefab::FromText(const std::string& text, const std::string& source, const SceneFileOptions& options) {
    return Prefab(ParseSceneFile(text, source, options));
}

Prefab Prefab::FromFile(const std::string& path, const SceneFileOptions& options) {
    return FromText(ReadDataFile(path), path, options);
}

}  // namespace ew
