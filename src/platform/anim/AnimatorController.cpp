/*
 * Turns controller JSON into an AnimatorController, or throws a DataError naming the offending
 * field. LoadAnimatorController reads the file and hands the document to ParseAnimatorController,
 * which runs a ControllerParser over it and records the source. The parser fills one controller in
 * a fixed order: parameters, states, transitions, events. Transitions store indices into the first
 * two lists, looked up by name, so those lists must be complete before them. The first problem
 * found ends the parse, so a caller gets a whole controller or an exception.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <initializer_list>
#include <set>

#include "platform/core/DataFile.h"
#include "platform/core/SceneFile.h"

namespace ew {

// There is no default label, so compilers can warn about an enumerator without a case; "?" is
// reached only for a value outside the enum.
const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
    }
    return "?";
}

namespace {

class ControllerParser {
public:
    explicit ControllerParser(const std::string& source)
        : prefix_(source.empty() ? std::string() : source + ": ") {}

    AnimatorController Parse(const Json& doc) {
        if (!doc.is_object()) Fail("", "expected an object");
        // Checked first so that a misspelt section, such as "transition", is reported instead of
        // passing for an absent one and reading as an empty list.
        Keys(doc, "", {"format", "parameters", "states", "defaultState", "transitions", "events"});
        if (doc.contains("format") && doc["format"] != 1) Fail("format", "expected 1");
        AnimatorController c;
        ReadParameters(doc, c);
        ReadStates(doc, c);
        ReadTransitions(doc, c);
        ReadEvents(doc, c);
        return c;
    }

private:
    // Being noreturn, it lets callers use a value right after its check. Source a.json, field
    // states[2].name and problem empty give "a.json: states[2].name: empty"; an empty source or
    // field drops its part.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw DataError(prefix_ + (field.empty() ? std::string() : field + ": ") + what);
    }

    // A typo in an optional field would otherwise silently give the default: "sped" in the first
    // state fails as "states[0].sped: unknown field". A new field must be added to the caller's
    // list too.
    void Keys(const Json& obj, const std::string& field, std::initializer_list<const char*> known) const {
        for (const auto& [key, value] : obj.items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) Fail(field.empty() ? key : field + "." + key, "unknown field");
        }
    }

    // An absent key counts as an empty list. That list is static because a reference is returned;
    // otherwise the reference points into obj, which must stay alive while the caller loops over
    // it.
    const Json& Array(const Json& obj, const char* key, const std::string& field) const {
        static const Json kEmpty = Json::array();
        if (!obj.contains(key)) return kEmpty;
        if (!obj[key].is_array()) Fail(field, "expected a list");
        return obj[key];
    }

    std::string String(const Json& obj, const char* key, const std::string& field,
                       bool required = true) const {
        if (!obj.contains(key)) {
            if (required) Fail(field, "missing");
            return {};
        }
        if (!obj[key].is_string()) Fail(field, "expected a string");
        return obj[key].get<std::string>();
    }

    // Empty for an absent key and for null, so the caller picks the default or reports the value
    // missing. Bool and String refuse null instead.
    std::optional<float> Number(const Json& obj, const char* key, const std::string& field) const {
        if (!obj.contains(key) || obj[key].is_null()) return std::nullopt;
        if (!obj[key].is_number()) Fail(field, "expected a number");
        const float v = obj[key].get<float>();
        // Tested after narrowing to float: 1e39 is a finite double but lies beyond the float range
        // of about 3.4e38, so it is refused here.
        if (!std::isfinite(v)) Fail(field, "expected a finite number");
        return v;
    }

    bool Bool(const Json& obj, const char* key, const std::string& field, bool fallback) const {
        if (!obj.contains(key)) return fallback;
        if (!obj[key].is_boolean()) Fail(field, "expected true or false");
        return obj[key].get<bool>();
    }

    // Sets only the default that belongs to the declared type; the others keep their zero values.
    // The list order becomes the index that conditions store and that the state machine uses for
    // its values.
    void ReadParameters(const Json& doc, AnimatorController& c) const {
        const Json& list = Array(doc, "parameters", "parameters");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string f = "parameters[" + std::to_string(i) + "]";
            const Json& p = list[i];
            if (!p.is_object()) Fail(f, "expected an object");
            Keys(p, f, {"name", "type", "default"});
            AnimatorParameter param;
            param.name = String(p, "name", f + ".name");
            if (param.name.empty()) Fail(f + ".name", "empty");
            // Only earlier entries are in c yet, so the error lands on the later of two equal
            // names. A lookup by name could not reach a second one.
            if (c.FindParameter(param.name) >= 0)
                Fail(f + ".name", "a second parameter '" + param.name + "'");
            const std::string type = String(p, "type", f + ".type");
            const std::string df = f + ".default";
            const bool hasDefault = p.contains("default");
            // A trigger shares the bool default, so with default true it starts out set and waits
            // for a transition to consume it.
            if (type == "bool" || type == "trigger") {
                param.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
                param.defaultBool = Bool(p, "default", df, false);
            } else if (type == "float") {
                param.type = AnimatorParameterType::Float;
                param.defaultFloat = Number(p, "default", df).value_or(0.0f);
            } else if (type == "int") {
                param.type = AnimatorParameterType::Int;
                // This tests how the number is written: 2 passes, while 2.0 and null do not.
                if (hasDefault && !p["default"].is_number_integer()) Fail(df, "expected a whole number");
                param.defaultInt = hasDefault ? p["default"].get<int>() : 0;
            } else {
                Fail(f + ".type", "unknown type '" + type + "' (one of: bool, trigger, float, int)");
            }
            c.parameters.push_back(std::move(param));
        }
    }

    void ReadStates(const Json& doc, AnimatorController& c) const {
        const Json& list = Array(doc, "states", "states");
        // defaultState stays 0 when the document names none, which is a valid index only if a
        // state exists.
        if (list.empty()) Fail("states", "a controller needs at least one state");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string f = "states[" + std::to_string(i) + "]";
            const Json& s = list[i];
            if (!s.is_object()) Fail(f, "expected an object");
            Keys(s, f, {"name", "clip", "speed", "loop"});
            AnimatorState state;
            state.name = String(s, "name", f + ".name");
            if (state.name.empty()) Fail(f + ".name", "empty");
            if (state.name == "Any") Fail(f + ".name", "'Any' stands for every state in transitions");
            if (c.FindState(state.name) >= 0) Fail(f + ".name", "a second state '" + state.name + "'");
            state.clip = String(s, "clip", f + ".clip", false);
            state.speed = Number(s, "speed", f + ".speed").value_or(1.0f);
            // An absent loop must leave the optional empty, meaning the clip's own flag; assigning
            // the fallback would turn looping off instead.
            if (s.contains("loop")) state.loop = Bool(s, "loop", f + ".loop", false);
            c.states.push_back(std::move(state));
        }
        if (doc.contains("defaultState")) {
            const std::string name = String(doc, "defaultState", "defaultState");
            c.defaultState = c.FindState(name);
            if (c.defaultState < 0) Fail("defaultState", "unknown state '" + name + "'");
        }
    }

    // kAnyState is -1, the same number FindState returns for no match. The wildcard is therefore
    // handled before the lookup and a failed lookup throws, so a stored -1 can only mean Any. With
    // allowAny false, "Any" fails as unknown, because ReadStates refuses a state of that name.
    int StateRef(const Json& t, const char* key, const std::string& field, const AnimatorController& c,
                 bool allowAny) const {
        const std::string name = String(t, key, field);
        if (allowAny && name == "Any") return AnimatorTransition::kAnyState;
        const int index = c.FindState(name);
        if (index < 0) Fail(field, "unknown state '" + name + "'");
        return index;
    }

    void ReadTransitions(const Json& doc, AnimatorController& c) const {
        const Json& list = Array(doc, "transitions", "transitions");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string f = "transitions[" + std::to_string(i) + "]";
            const Json& t = list[i];
            if (!t.is_object()) Fail(f, "expected an object");
            Keys(t, f, {"from", "to", "conditions", "exitTime", "duration", "interrupt"});
            AnimatorTransition tr;
            tr.from = StateRef(t, "from", f + ".from", c, true);
            tr.to = StateRef(t, "to", f + ".to", c, false);
            const Json& conds = Array(t, "conditions", f + ".conditions");
            for (std::size_t k = 0; k < conds.size(); ++k)
                tr.conditions.push_back(
                    ReadCondition(conds[k], f + ".conditions[" + std::to_string(k) + "]", c));
            // Absent and 0 differ: absent leaves playing time out of the decision, while 0 is an
            // exit point at the state's start.
            tr.exitTime = Number(t, "exitTime", f + ".exitTime");
            if (tr.exitTime && *tr.exitTime < 0) Fail(f + ".exitTime", "may not be negative");
            tr.duration = Number(t, "duration", f + ".duration").value_or(0.0f);
            if (tr.duration < 0) Fail(f + ".duration", "may not be negative");
            tr.interrupt = Bool(t, "interrupt", f + ".interrupt", false);
            // An empty condition list counts as holding in FindTransition, so with no exit time
            // either, the transition would start as soon as its source state was active.
            if (tr.conditions.empty() && !tr.exitTime)
                Fail(f, "a transition needs a condition or an exit time");
            c.transitions.push_back(std::move(tr));
        }
    }

    // The parameter is resolved first because its type decides which modes are allowed. The mode
    // is then matched by name, checked against that type, and followed by its value. Holds in the
    // state machine relies on these checks and does not repeat them.
    AnimatorCondition ReadCondition(const Json& j, const std::string& f, const AnimatorController& c) const {
        if (!j.is_object()) Fail(f, "expected an object");
        Keys(j, f, {"parameter", "mode", "value"});
        AnimatorCondition cond;
        const std::string name = String(j, "parameter", f + ".parameter");
        cond.parameter = c.FindParameter(name);
        if (cond.parameter < 0) Fail(f + ".parameter", "unknown parameter '" + name + "'");
        const AnimatorParameterType type = c.parameters[static_cast<std::size_t>(cond.parameter)].type;
        const std::string mode = String(j, "mode", f + ".mode");
        struct ModeName {
            const char* name;
            ConditionMode mode;
        };
        static constexpr ModeName kModes[] = {
            {"true", ConditionMode::True},        {"false", ConditionMode::False},
            {"trigger", ConditionMode::Trigger},  {"greater", ConditionMode::Greater},
            {"less", ConditionMode::Less},        {"equals", ConditionMode::Equals},
            {"notEqual", ConditionMode::NotEqual}};
        // cond.mode starts out as True, so the mode alone could not tell an unmatched name from
        // "true".
        bool found = false;
        for (const ModeName& m : kModes)
            if (mode == m.name) {
                cond.mode = m.mode;
                found = true;
            }
        if (!found)
            Fail(f + ".mode", "unknown mode '" + mode +
                                  "' (one of: true, false, trigger, greater, less, equals, notEqual)");
        // Equality is limited to int parameters, so "equals" on a float fails, while "greater" and
        // "less" take both numeric types.
        const bool fits = [&] {
            switch (cond.mode) {
                case ConditionMode::True:
                case ConditionMode::False:
                    return type == AnimatorParameterType::Bool;
                case ConditionMode::Trigger:
                    return type == AnimatorParameterType::Trigger;
                case ConditionMode::Greater:
                case ConditionMode::Less:
                    return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                case ConditionMode::Equals:
                case ConditionMode::NotEqual:
                    return type == AnimatorParameterType::Int;
            }
            return false;
        }();
        if (!fits)
            Fail(f + ".mode",
                 "mode '" + mode + "' does not fit the " + ParameterTypeName(type) + " parameter '" + name + "'");
        // Numeric modes need a value, and null counts as missing because Number returns empty for
        // it. For the other modes the key's mere presence is an error, even with null.
        const bool numeric = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less ||
                             cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual;
        if (numeric) {
            const std::optional<float> v = Number(j, "value", f + ".value");
            if (!v) Fail(f + ".value", "missing");
            cond.threshold = *v;
        } else if (j.contains("value")) {
            Fail(f + ".value", "mode '" + mode + "' takes no value");
        }
        return cond;
    }

    // Clip names are not compared with those the states use, so an entry for an unused clip is
    // kept. Events stay in file order here, not sorted by time.
    void ReadEvents(const Json& doc, AnimatorController& c) const {
        if (!doc.contains("events")) return;
        if (!doc["events"].is_object()) Fail("events", "expected an object of clip names");
        for (const auto& [clip, list] : doc["events"].items()) {
            const std::string f = "events." + clip;
            if (!list.is_array()) Fail(f, "expected a list");
            std::vector<AnimationEvent>& out = c.events[clip];
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string ef = f + "[" + std::to_string(i) + "]";
                const Json& e = list[i];
                if (!e.is_object()) Fail(ef, "expected an object");
                Keys(e, ef, {"time", "function", "string", "float", "int"});
                AnimationEvent ev;
                const std::optional<float> time = Number(e, "time", ef + ".time");
                if (!time) Fail(ef + ".time", "missing");
                // The clip's length is not known here, so only the lower bound is checked.
                if (*time < 0) Fail(ef + ".time", "may not be negative");
                ev.time = *time;
                ev.function = String(e, "function", ef + ".function");
                if (ev.function.empty()) Fail(ef + ".function", "empty");
                ev.arg.stringValue = String(e, "string", ef + ".string", false);
                ev.arg.floatValue = Number(e, "float", ef + ".float").value_or(0.0f);
                if (e.contains("int") && !e["int"].is_number_integer())
                    Fail(ef + ".int", "expected a whole number");
                ev.arg.intValue = e.contains("int") ? e["int"].get<int>() : 0;
                out.push_back(std::move(ev));
            }
        }
    }


    std::string prefix_;
};

}  // namespace

// A linear search for an exact, case-sensitive match. The parser also calls it while the list is
// still growing, to detect duplicates.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The index also addresses the state machine's values, so the parameters must keep their order
// once a machine has been reset with this controller.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// The source serves twice: as the prefix of parse errors and, stored in the controller, for later
// messages.
AnimatorController ParseAnimatorController(const Json& doc, const std::string& source) {
    AnimatorController c = ControllerParser(source).Parse(doc);
    c.source = source;
    return c;
}

AnimatorController LoadAnimatorController(const std::string& path) {
    return ParseAnimatorController(ParseJson(ReadDataFile(path), path), path);
}

}  // namespace ew
