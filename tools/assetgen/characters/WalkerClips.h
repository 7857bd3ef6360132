#pragma once
// The walker's clip set, shared by every character: a node tree of the rig joints (no meshes) with
// one animation per animator state. Clips rotate the joints and move, turn and squash "Rig" only,
// so they fit every character's proportions. Clip names are the animator states' names (and so
// the names of the parameters that lead to them): Idle, Walk, Run, Relax, Victory, Crying,
// Clapping, Die, Cast Spell, Wave Hand, Cast Spell 02.
#include <string>
#include <vector>

#include "CharacterRig.h"
#include "assetgen/ModelBuilder.h"

namespace ew::assetgen {

struct WalkerClip {
    std::string name;
    bool loop;  // whether its animator state loops
};

// Every clip of the set, in the set's order.
const std::vector<WalkerClip>& WalkerClipList();

// One stride cycle (two steps) of the walk and of the run, in seconds: the left foot lands at a
// quarter of the cycle, the right one at three quarters.
inline constexpr float kWalkCycle = 0.8f;
inline constexpr float kRunCycle = 0.5f;

// The clip set on a rig of default proportions (the rest placements do not matter to the clips).
ModelBuilder BuildWalkerClips();

}  // namespace ew::assetgen
