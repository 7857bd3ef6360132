/*
 * Parses animator controllers from JSON text and checks both the structure that results and the
 * wording of the errors. One complete controller covers the fields that are read, and a table of
 * faulty ones covers the checks. An error is a DataError whose text starts with the file name,
 * followed by the path of the field at fault, so a mistake in an asset can be found from the
 * message alone. The last test goes through real files, where broken JSON syntax must end in the
 * same kind of error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/TempAssetFolder.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/SceneFile.h"

namespace ew {
namespace {

using ::testing::HasSubstr;

// The values differ from what a parser might fall back to. "defaultState" names the second state,
// so an index of 1 cannot come from simply taking the first, and the "Walk" and "Die" states leave
// out "loop" so that an absent field can be told from a false one.
constexpr const char* kWalker = R"({
  "format": 1,
  "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Die", "type": "trigger"},
                 {"name": "Speed", "type": "float", "default": 0.5}, {"name": "Mode", "type": "int", "default": 2}],
  "states": [{"name": "Idle", "clip": "IdleClip", "loop": true}, {"name": "Walk", "clip": "WalkClip", "speed": 1.5},
             {"name": "Die", "clip": "DieClip"}],
  "defaultState": "Walk",
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"},
                                                  {"parameter": "Speed", "mode": "greater", "value": 0.1}],
     "duration": 0.2},
    {"from": "Any", "to": "Die", "conditions": [{"parameter": "Die", "mode": "trigger"}], "interrupt": true},
    {"from": "Die", "to": "Idle", "exitTime": 1}],
  "events": {"WalkClip": [{"time": 0.25, "function": "PlayStep", "string": "left", "float": 0.5, "int": 3}]}
})";

TEST(AnimatorControllerTest, ReadsEveryPart) {
    const AnimatorController c = ParseAnimatorController(Json::parse(kWalker), "walker.json");
    ASSERT_EQ(c.parameters.size(), 4u);
    EXPECT_EQ(c.parameters[1].type, AnimatorParameterType::Trigger);
    EXPECT_FLOAT_EQ(c.parameters[2].defaultFloat, 0.5f);
    EXPECT_EQ(c.parameters[3].defaultInt, 2);
    ASSERT_EQ(c.states.size(), 3u);
    EXPECT_EQ(c.states[0].loop, std::optional<bool>(true));
    // A missing "loop" stays unset instead of becoming false, which leaves the choice to the
    // clip's own loop setting when the state plays.
    EXPECT_EQ(c.states[1].loop, std::nullopt);
    EXPECT_FLOAT_EQ(c.states[1].speed, 1.5f);
    // States are referred to by their index once parsed: "Walk" is second in the list, hence 1.
    EXPECT_EQ(c.defaultState, 1);
    ASSERT_EQ(c.transitions.size(), 3u);
    EXPECT_EQ(c.transitions[0].conditions.size(), 2u);
    EXPECT_EQ(c.transitions[0].conditions[1].mode, ConditionMode::Greater);
    EXPECT_FLOAT_EQ(c.transitions[0].duration, 0.2f);
    // "Any" is not in the list of states, so it has no index and becomes a marker value instead.
    EXPECT_EQ(c.transitions[1].from, AnimatorTransition::kAnyState);
    EXPECT_TRUE(c.transitions[1].interrupt);
    // 0 is a usable exit time, so "no exit time" cannot be written as 0 and needs an empty
    // optional.
    EXPECT_EQ(c.transitions[2].exitTime, std::optional<float>(1.0f));
    // Events are keyed by the clip's name, "WalkClip", and not by the state "Walk" that plays it.
    ASSERT_EQ(c.events.at("WalkClip").size(), 1u);
    const AnimationEvent& e = c.events.at("WalkClip")[0];
    EXPECT_EQ(e.function, "PlayStep");
    EXPECT_EQ(e.arg, (AnimationEventArg{"left", 0.5f, 3}));
}

// One faulty controller and the error it must give. The name becomes part of the test's name, so
// it must be unique in the table and made of letters and digits.
struct BadCase {
    const char* name;
    const char* json;
    const char* message;  // after "bad.json: "
};

class AnimatorControllerErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnimatorControllerErrorTest, NamesTheFileAndTheField) {
    try {
        ParseAnimatorController(Json::parse(GetParam().json), "bad.json");
        // Reached when the parser accepts the text. FAIL returns from the test without throwing,
        // so the handler below does not see it; an exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "accepted";
    } catch (const DataError& e) {
        // The prefix and the message are matched as one piece, so the field path has to follow the
        // file name directly.
        EXPECT_THAT(e.what(), HasSubstr(std::string("bad.json: ") + GetParam().message));
    }
}

// A case should hold a single fault, or the message would depend on the order of the parser's
// checks. That is why transitions with an unknown state still carry an "exitTime": without it they
// would also break the rule that a transition needs a condition or an exit time. Indices in the
// paths count from 0, so the second "Idle" is reported at states[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrorTest,
    ::testing::Values(
        BadCase{"NoStates", R"({"states": []})", "states: a controller needs at least one state"},
        BadCase{"UnknownFromState",
                R"({"parameters": [{"name": "Walk", "type": "bool"}], "states": [{"name": "Idle"}],
                    "transitions": [{"from": "Run", "to": "Idle", "exitTime": 1}]})",
                "transitions[0].from: unknown state 'Run'"},
        BadCase{
            "UnknownToState",
            R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Any", "to": "Jump", "exitTime": 1}]})",
            "transitions[0].to: unknown state 'Jump'"},
        BadCase{
            "UnknownParameter",
            R"({"parameters": [{"name": "Walk", "type": "bool"}], "states": [{"name": "Idle"}, {"name": "Walk"}],
                    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Jump", "mode": "true"}]}]})",
            "transitions[0].conditions[0].parameter: unknown parameter 'Jump'"},
        BadCase{"ModeOfAnotherType",
                R"({"parameters": [{"name": "Walk", "type": "bool"}], "states": [{"name": "Idle"}],
                    "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "trigger"}]}]})",
                "transitions[0].conditions[0].mode: mode 'trigger' does not fit the bool parameter 'Walk'"},
        BadCase{"NumericWithoutValue",
                R"({"parameters": [{"name": "Speed", "type": "float"}], "states": [{"name": "Idle"}],
                    "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less"}]}]})",
                "transitions[0].conditions[0].value: missing"},
        BadCase{
            "NeitherConditionNorExitTime",
            R"({"states": [{"name": "Idle"}, {"name": "Walk"}], "transitions": [{"from": "Idle", "to": "Walk"}]})",
            "transitions[0]: a transition needs a condition or an exit time"},
        BadCase{
            "NegativeDuration",
            R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Idle", "exitTime": 1, "duration": -1}]})",
            "transitions[0].duration: may not be negative"},
        BadCase{"UnknownDefaultState", R"({"states": [{"name": "Idle"}], "defaultState": "Walk"})",
                "defaultState: unknown state 'Walk'"},
        BadCase{"DuplicateState", R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})",
                "states[1].name: a second state 'Idle'"},
        BadCase{
            "DuplicateParameter",
            R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "float"}], "states": [{"name": "Idle"}]})",
            "parameters[1].name: a second parameter 'A'"},
        BadCase{"UnknownParameterType",
                R"({"parameters": [{"name": "A", "type": "vector"}], "states": [{"name": "Idle"}]})",
                "parameters[0].type: unknown type 'vector'"},
        BadCase{"StateNamedAny", R"({"states": [{"name": "Any"}]})",
                "states[0].name: 'Any' stands for every state"},
        BadCase{"MisspelledField", R"({"states": [{"name": "Idle", "clipp": "Idle"}]})",
                "states[0].clipp: unknown field"},
        BadCase{"EventWithoutFunction",
                R"({"states": [{"name": "Idle"}], "events": {"Idle": [{"time": 0.5}]}})",
                "events.Idle[0].function: missing"},
        BadCase{"NegativeEventTime",
                R"({"states": [{"name": "Idle"}], "events": {"Idle": [{"time": -1, "function": "F"}]}})",
                "events.Idle[0].time: may not be negative"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

TEST(AnimatorControllerTest, LoadingAFileNamesItInErrors) {
    testing_support::TempAssetFolder folder;
    const std::string good = folder.Write("good.animator.json", kWalker);
    EXPECT_EQ(LoadAnimatorController(good).states.size(), 3u);
    // The text stops inside the array, so it fails as JSON before any field is looked at. The
    // loader has to turn that into a DataError with the file's path, as the JSON library's own
    // exception would not be caught below.
    const std::string broken = folder.Write("broken.animator.json", "{\"states\": [");
    try {
        LoadAnimatorController(broken);
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr(broken + ": not valid JSON"));
    }
}

}  // namespace
}  // namespace ew
