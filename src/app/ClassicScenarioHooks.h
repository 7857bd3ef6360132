#pragma once
// What the scenario runner knows of the Classic mode: the report's "classic" block, conditions on
// it ("classic.state == Play", "classic.walker.isClear == true"), and tap_object steps that name a
// stage object by its path under the built stage's root.
#include "platform/core/Math.h"

namespace ew {

class ScenarioRunner;
class World;

void AddClassicScenarioHooks(ScenarioRunner& runner, World& world, Vec2 screenSize);

}  // namespace ew
