/*
 * Carries out calls that scene data binds to UI events and converts them from and to JSON. Check
 * validates a call against the registry and the target's components, Read turns an accepted one
 * into a UiCall, and Invoke finds the component again by type name when the event fires. Both
 * Check and Invoke reach a component's actions by casting to UiActionSource.
 */
#include "platform/ui/UiCall.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiActions.h"

namespace ew {

bool UiActionSource::HasUiAction(std::string_view name) const {
    // The comparison is exact, and the names are gathered anew for each query.
    for (const std::string& n : UiActionNames())
        if (n == name) return true;
    return false;
}

// An empty result means success. A missing component, one that offers no actions and an unknown
// method all end in the same reason, such as "'X' has no Menu.OnPlay" for a target whose path is
// X.
std::optional<std::string> Invoke(const UiCall& call) {
    GameObject* target = call.target.Get();
    if (!target) return "its target object is gone";
    for (const auto& c : target->components()) {
        if (c->TypeName() != call.component) continue;
        auto* source = dynamic_cast<UiActionSource*>(c.get());
        if (source && source->InvokeUiAction(call.method)) return std::nullopt;
        // The first component with the type name decides, so a second one of that type is not
        // tried even when the first lacks the action.
        break;
    }
    std::string reason = "'";  // built in steps: GCC 12 misreads "'" + std::string at -O3 (-Wrestrict)
    reason += target->Path();
    reason += "' has no " + call.component + "." + call.method;
    return reason;
}

void InvokeAll(const std::vector<UiCall>& calls, const GameObject& owner) {
    for (const UiCall& call : calls)
        if (auto error = Invoke(call))
            owner.world().Log("UI call " + call.component + "." + call.method + " of '" + owner.Path() +
                              "' failed: " + *error);
}

FieldError FieldCodec<UiCall>::Check(const Json& v, const FieldCheckContext& ctx) {
    if (!v.is_object())
        return "expected a call {\"target\": {\"ref\": id}, \"component\": type, \"method\": name}";
    for (const auto& [key, value] : v.items())
        if (key != "target" && key != "component" && key != "method")
            return "unknown key '" + key + "' in a call";
    if (!v.contains("component") || !v["component"].is_string())
        return "a call needs \"component\" (a type name)";
    if (!v.contains("method") || !v["method"].is_string()) return "a call needs \"method\" (an action name)";
    if (!v.contains("target") || v["target"].is_null()) return "a call needs \"target\" (a reference)";
    const std::string component = v["component"].get<std::string>();
    const std::string method = v["method"].get<std::string>();
    if (FieldError e = detail::CheckRef(v["target"], ctx, nullptr)) return e;
    // Without a registry only the shape and the reference can be checked, so the call is accepted
    // here.
    if (!ctx.registry) return FieldError{};
    const ComponentType* type = ctx.registry->Find(component);
    if (!type) return "unknown component type '" + component + "'";
    // The action names come from a virtual method, so they are asked of the type's sample
    // instance.
    const auto* source = dynamic_cast<const UiActionSource*>(&type->Sample());
    if (!source || !source->HasUiAction(method)) {
        std::string message =
            "component type '" + component + "' has no UI action '" + method + "' (it offers";
        const std::vector<std::string> known = source ? source->UiActionNames() : std::vector<std::string>{};
        if (known.empty()) message += " none";
        for (std::size_t i = 0; i < known.size(); ++i) {
            if (i == 0) message += ": ";
            if (i > 0) message += ", ";
            message += known[i];
        }
        return message + ")";
    }
    const Json& ref = v["target"]["ref"];
    // An id may be a string or another JSON value: 2 becomes "2" through dump, which would leave
    // the quotes around a string.
    const std::string id = ref.is_string() ? ref.get<std::string>() : ref.dump();
    const std::type_index wanted = type->type;
    // Matches the exact dynamic type, so a component of a derived type does not count.
    if (ctx.hasComponent &&
        !ctx.hasComponent(id, [wanted](const Component& c) { return std::type_index(typeid(c)) == wanted; }))
        return "object " + id + " has no component '" + component + "'";
    return FieldError{};
}

// Needs a value that Check has accepted, because the keys are read here without testing for them.
void FieldCodec<UiCall>::Read(const Json& v, UiCall& out, const FieldResolver& r) {
    out.target = r.object(v["target"]);
    out.component = v["component"].get<std::string>();
    out.method = v["method"].get<std::string>();
}

Json FieldCodec<UiCall>::Write(const UiCall& v, const FieldWriter& w) {
    // A target that is gone is written as null instead of being handed to the writer.
    return Json{{"target", v.target ? w.object(v.target.Get()) : Json()},
                {"component", v.component},
                {"method", v.method}};
}

}  // namespace ew
