#pragma once
// The walker's animator controller (kind "animator"). Parameters: the bools "Walk", "Run",
// "Relax", "Victory", "Crying", "Clapping", "Wave Hand" and the triggers "Die", "Cast Spell",
// "Cast Spell 02". Each parameter leads to the state of its name, which plays the clip of that
// name; "Idle" is the rest. When several bools are true the state of the first in this order
// plays: Victory, Crying, Clapping, Wave Hand, Run, Walk, Relax; a state whose bool turns false
// goes to the next true one, else to Idle. The triggers interrupt from any state; "Die" stays
// down, the spells return to Idle when done (and "Cast Spell 02", set again, plays again).
//
// Events: "PlayWalkStepSE" where a foot lands in "Walk" and "Run", "PlayRunVoice" once per "Run"
// cycle, "PlayClearVoice" in "Cast Spell".
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ew::assetgen {

nlohmann::ordered_json BuildWalkerController();

// The controller's parameters by kind, the bools in the order of precedence above; the walker's
// network view carries these.
const std::vector<std::string>& WalkerBoolParameters();
const std::vector<std::string>& WalkerTriggerParameters();

}  // namespace ew::assetgen
