/*
 * Turns each watched path into a JSON record of the object found there. The lookup yields an
 * object or nothing, and a found object is described through the component registry, whose field
 * entries write their values with callbacks that replace references by paths. The world is only
 * read.
 */
#include "app/WatchReport.h"

#include <typeindex>

#include "foundation/Tags.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/UiTree.h"

namespace ew {

namespace {

const GameObject* FindWatched(const World& world, const std::string& path) {
    // The stage comes first, so an object under it hides one that the same path would name from a
    // scene root. Without a stage, or without a match under it, the wider lookup decides.
    if (const GameObject* stage = world.FindWithTag(Tag::Stage))
        if (const Transform* found = stage->transform().Find(path)) return &found->gameObject();
    return world.Find(path, true);
}

OrderedJson Describe(const World& world, const GameObject& object) {
    // References read as the path of what they point at, so two runs compare as text.
    FieldWriter writer;
    writer.object = [](const GameObject* o) { return o ? Json(o->Path()) : Json(); };
    writer.component = [&world](const Component* c) -> Json {
        if (!c) return Json();
        // typeid of the dereferenced pointer gives the component's dynamic type, which is what the
        // registry is asked for. An unregistered type still yields its object's path, with an
        // empty type name.
        const ComponentType* type = world.registry().Find(std::type_index(typeid(*c)));
        return Json{{"object", c->gameObject().Path()}, {"type", type ? type->name : std::string()}};
    };
    OrderedJson components = OrderedJson::array();
    for (const auto& owned : object.components()) {
        const Component& component = *owned;
        const ComponentType* type = world.registry().Find(std::type_index(typeid(component)));
        // Without a registry entry there is no field list to write, so the component is left out.
        if (!type) continue;
        OrderedJson fields = OrderedJson::object();
        for (const FieldInfo& field : type->fields) fields[field.name] = field.write(component, writer);
        components.push_back(
            {{"type", type->name}, {"enabled", component.enabled()}, {"fields", std::move(fields)}});
    }
    const Vec3 p = object.transform().position();
    OrderedJson described = {{"active", object.activeSelf()},
                             {"activeInHierarchy", object.activeInHierarchy()},
                             {"tag", object.tag},
                             {"layer", world.layers().NameOf(object.layer())},
                             {"position", {p.x, p.y, p.z}}};
    // Layout places UI objects by their RectTransform, not by the position above.
    if (const auto rect = ScreenRectOf(object))
        described["screenRect"] = {rect->x, rect->y, rect->width, rect->height};
    described["components"] = std::move(components);
    return described;
}

}  // namespace

OrderedJson WatchObjects(const World& world, const std::vector<std::string>& paths) {
    OrderedJson watched = OrderedJson::object();
    for (const std::string& path : paths) {
        const GameObject* object = FindWatched(world, path);
        // An object marked for destruction can still be found, but is reported as missing. A path
        // listed twice gives one entry.
        watched[path] =
            object && !object->destroyPending() ? Describe(world, *object) : OrderedJson{{"missing", true}};
    }
    return watched;
}

}  // namespace ew
