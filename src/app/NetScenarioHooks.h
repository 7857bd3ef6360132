#pragma once
// The scenario runner's reach into the realtime client: the net steps, the conditions on the
// network state ("net.connected == true", "net.players == 2", "net.room.sn == 1",
// "net.player.go != true") and the report's "net" block, written once a run has used the client.
#include <string>

namespace ew {

class ScenarioRunner;
class World;

// appVersion: the version string the connect step sends (only equal ones meet in rooms).
void AddNetScenarioHooks(ScenarioRunner& runner, World& world, std::string appVersion);

}  // namespace ew
