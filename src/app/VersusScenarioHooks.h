#pragma once
// The scenario runner's reach into the versus battle: the report's "versus" block (the battle
// controller's state, outcome, timers and flags, the saved counts and the own walker), written
// once a run has had a battle or a versus condition, and the conditions on it
// ("versus.state == Play", "versus.resultType == Win", "versus.walker.isGameOver == true").
namespace ew {

class ScenarioRunner;
class World;

void AddVersusScenarioHooks(ScenarioRunner& runner, World& world);

}  // namespace ew
