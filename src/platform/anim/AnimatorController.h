#pragma once
// The state machine an Animator plays: parameters, states (each playing one clip by name),
// transitions with conditions, and the events of each clip. Read from JSON:
//
//   {"format": 1,
//    "parameters": [{"name": "Walk", "type": "bool", "default": false}, {"name": "Die", "type": "trigger"}],
//    "states": [{"name": "Idle", "clip": "Idle", "loop": true},
//               {"name": "Walk", "clip": "Walk", "speed": 1.2, "loop": true}, {"name": "Die", "clip":
//               "Die"}],
//    "defaultState": "Idle",
//    "transitions": [
//      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"}], "duration":
//      0.2},
//      {"from": "Any", "to": "Die", "conditions": [{"parameter": "Die", "mode": "trigger"}], "interrupt":
//      true},
//      {"from": "Die", "to": "Idle", "exitTime": 1.0}],
//    "events": {"Walk": [{"time": 0.25, "function": "PlayStep", "string": "left", "float": 1, "int": 0}]}}
//
// Parameter types: bool, trigger, float, int. Condition modes: "true", "false" (bool), "trigger",
// "greater", "less" (float or int, with "value"), "equals", "notEqual" (int, with "value").
// A transition needs a condition or an exit time; "duration" is the cross-fade in seconds (default
// 0); "interrupt" lets it start while another cross-fade runs. A state's "loop" defaults to its clip's
// flag and its "speed" to 1; "defaultState" to the first state. "events" are keyed by clip name.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Fields.h"

namespace ew {

enum class AnimatorParameterType { Bool, Trigger, Float, Int };
// Its name as written in controller data: "bool", "trigger", "float", "int".
const char* ParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;  // bool and trigger
    float defaultFloat = 0;
    int defaultInt = 0;
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1;
    std::optional<bool> loop;  // empty: the clip's own flag
};

enum class ConditionMode { True, False, Trigger, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalised
    float duration = 0;             // seconds
    bool interrupt = false;
};

class AnimatorController {
public:
    std::string source;  // where it was read from, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;  // in file order: the first that holds is taken
    std::map<std::string, std::vector<AnimationEvent>, std::less<>> events;  // by clip name

    int FindState(std::string_view name) const;      // -1 if none
    int FindParameter(std::string_view name) const;  // -1 if none
};

// Checks the whole document; throws DataError "<source>: <field>: <problem>" (without the leading
// "<source>: " when source is empty).
AnimatorController ParseAnimatorController(const Json& doc, const std::string& source);
AnimatorController LoadAnimatorController(const std::string& path);

}  // namespace ew
