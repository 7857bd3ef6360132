/*
 * Assembles the animator description as JSON: parameters, one state per clip, transitions and
 * timed events. States come from WalkerClipList and step times from the cycle constants, so both
 * follow the clips. The order of the bool parameters doubles as their precedence, and the nested
 * loop turns it into conditions between each pair of states. Triggers are reached from "Any"
 * instead, so they need no transition per state.
 */
#include "WalkerController.h"

#include <cmath>
#include <string>
#include <vector>

#include "WalkerClips.h"

namespace ew::assetgen {

namespace {

using Json = nlohmann::ordered_json;

// Default transition length in seconds; death uses a shorter one and the spells' return a longer
// one.
constexpr float kFade = 0.15f;

Json When(const std::string& parameter, const char* mode) {
    return {{"parameter", parameter}, {"mode", mode}};
}

Json Transition(const std::string& from, const std::string& to, Json conditions, float duration = kFade) {
    return {{"from", from},
            {"to", to},
            {"conditions", std::move(conditions)},
            {"duration", duration},
            {"interrupt", true}};
}

// Times rounded to 0.1 ms so the file reads as written.
double Time(float t) {
    // A float such as 0.2f widens to 0.200000003 as a double and would be written that way;
    // rounding gives 0.2.
    return std::round(static_cast<double>(t) * 1e4) / 1e4;
}

Json Steps(const std::vector<float>& times, const char* function) {
    Json list = Json::array();
    for (float t : times) list.push_back({{"time", Time(t)}, {"function", function}});
    return list;
}

}  // namespace

const std::vector<std::string>& WalkerBoolParameters() {
    // Reordering this list changes which state wins, not just how the file looks.
    static const std::vector<std::string> order = {"Victory", "Crying", "Clapping", "Wave Hand",
                                                   "Run",     "Walk",   "Relax"};
    return order;
}

const std::vector<std::string>& WalkerTriggerParameters() {
    static const std::vector<std::string> triggers = {"Die", "Cast Spell", "Cast Spell 02"};
    return triggers;
}

Json BuildWalkerController() {
    Json parameters = Json::array();
    for (const std::string& b : WalkerBoolParameters())
        parameters.push_back({{"name", b}, {"type", "bool"}, {"default", false}});
    for (const std::string& t : WalkerTriggerParameters())
        parameters.push_back({{"name", t}, {"type", "trigger"}});

    Json states = Json::array();
    for (const WalkerClip& clip : WalkerClipList())
        states.push_back({{"name", clip.name}, {"clip", clip.name}, {"loop", clip.loop}});

    Json transitions = Json::array();
    transitions.push_back(Transition("Any", "Die", Json::array({When("Die", "trigger")}), 0.1f));
    for (const char* spell : {"Cast Spell", "Cast Spell 02"})
        transitions.push_back(Transition("Any", spell, Json::array({When(spell, "trigger")})));
    const std::vector<std::string>& order = WalkerBoolParameters();
    // Listed by rank, so when several bools are true in Idle the highest comes first.
    for (const std::string& to : order)
        transitions.push_back(Transition("Idle", to, Json::array({When(to, "true")})));
    for (std::size_t s = 0; s < order.size(); ++s) {
        const std::string& from = order[s];
        for (std::size_t t = 0; t < order.size(); ++t) {
            if (t == s) continue;
            // A state of higher rank takes over at once; one of lower rank only once this one ends.
            Json conditions = Json::array({When(order[t], "true")});
            // From "Run", "Victory" needs only its own bool, while "Walk" also needs "Run" to be
            // false. Without this the two states would keep swapping while both bools are true.
            if (t > s) conditions.push_back(When(from, "false"));
            transitions.push_back(Transition(from, order[t], conditions));
        }
        // Comes after the others: when "Run" ends while "Walk" is true, both transitions hold, and
        // the one to "Walk" should be met first.
        transitions.push_back(Transition(from, "Idle", Json::array({When(from, "false")})));
    }
    for (const char* spell : {"Cast Spell", "Cast Spell 02"})
        transitions.push_back(
            {{"from", spell}, {"to", "Idle"}, {"exitTime", 1.0}, {"duration", 0.2}, {"interrupt", true}});

    Json events = {{"Walk", Steps({kWalkCycle * 0.25f, kWalkCycle * 0.75f}, "PlayWalkStepSE")},
                   {"Run", Steps({kRunCycle * 0.25f, kRunCycle * 0.75f}, "PlayWalkStepSE")},
                   {"Cast Spell", Steps({0.3f}, "PlayClearVoice")}};
    // At 0.05 s, before the steps at 0.125 and 0.375 s, though it stands last in the list.
    events["Run"].push_back({{"time", Time(kRunCycle * 0.1f)}, {"function", "PlayRunVoice"}});
    return {{"format", 1},
            {"parameters", parameters},
            {"states", states},
            {"defaultState", "Idle"},
            {"transitions", transitions},
            {"events", events}};
}

}  // namespace ew::assetgen
