#pragma once
// One call a UI event makes that scene data bound: the named action of the first component of a
// type on an object. In data: {"target": {"ref": 2}, "component": "Menu", "method": "OnPlay"};
// the file is refused when the object, the component type on it or the action does not exist.
#include <optional>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace ew {

class GameObject;

struct UiCall {
    Handle<GameObject> target;
    std::string component;
    std::string method;
};

// Runs the call; the reason when it cannot (its object is gone or lost the component).
std::optional<std::string> Invoke(const UiCall& call);
// Runs every call; failures are written to the log of the world of `owner`.
void InvokeAll(const std::vector<UiCall>& calls, const GameObject& owner);

template <>
struct FieldCodec<UiCall> {
    static FieldError Check(const Json& v, const FieldCheckContext& ctx);
    static void Read(const Json& v, UiCall& out, const FieldResolver& r);
    static Json Write(const UiCall& v, const FieldWriter& w);
};

}  // namespace ew
