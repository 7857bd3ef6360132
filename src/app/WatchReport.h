#pragma once
// The state of the objects a scenario watches, for its report: per path the object's own active
// flag (and whether it is active in the hierarchy), tag, layer, world position and every declared
// field of its registered components, or {"missing": true} when the path names nothing.
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"

namespace ew {

class World;

// A path is looked up under the built stage's root (the object tagged "Stage") first, then as a
// path from a scene root; inactive objects are found too.
OrderedJson WatchObjects(const World& world, const std::vector<std::string>& paths);

}  // namespace ew
