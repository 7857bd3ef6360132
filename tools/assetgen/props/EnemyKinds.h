#pragma once
// The enemy kinds: for each, a rig of named joints (one small model per joint, so the prefab's
// objects are what the clips move), node-animation clips named after the animator states, an
// animator controller with the parameters the enemy code sets, and a prefab that puts it together.
//
// Every kind has the state "Idle" (the default; the golem's default is "Walk") and one state per
// parameter, playing the clip of the same name. Bools lead to their state while true, in the order
// listed (the first true one wins); triggers play their state once from any state and go back to the
// default, except "Die", which stays.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PropsRecipe.h"
#include "assetgen/ModelBuilder.h"

namespace ew::assetgen {

enum class EnemyFamily { Humanoid, Blob, Spider, Plant, Bird };

struct EnemyKind {
    std::string kind;  // "Slime"
    EnemyFamily family = EnemyFamily::Humanoid;
    std::vector<std::string> bools;  // in order of precedence
    std::vector<std::string> triggers;
    std::string defaultState = "Idle";
    std::string weapon;                // key of the model in the right hand, empty for none
    std::vector<std::string> markers;  // empty objects the code spawns from: "ArrowPos", "HammerPos"
    bool ragdoll = true;               // leaves a ragdoll when it dies
};

// The kinds in catalogue order, with their parameters.
const std::vector<EnemyKind>& EnemyKinds();
const EnemyKind* FindEnemyKind(const std::string& kind);

struct EnemyJointModel {
    std::string joint;  // "Arm_R"
    ModelBuilder model;
};

struct EnemyAssets {
    std::vector<EnemyJointModel> parts;  // one model per joint that has a mesh
    ModelBuilder clips;                  // the joint tree without meshes, with every clip
    nlohmann::ordered_json controller;   // kind "animator"
    nlohmann::ordered_json prefab;       // kind "prefab"
    // What stands in the enemy's place when it dies: the same parts on one loose, tipping body;
    // null for the kinds that leave none (golem, plant monster, death knight).
    nlohmann::ordered_json ragdoll;
};

struct EnemyKeys {
    explicit EnemyKeys(const std::string& kind);
    std::string prefab, clips, controller, ragdoll;
    std::string Part(const std::string& joint) const;
};

// Throws std::invalid_argument for a kind the recipe names that EnemyKinds() lacks.
EnemyAssets BuildEnemy(const EnemyRecipe& recipe, const PropPalette& shared);

}  // namespace ew::assetgen
