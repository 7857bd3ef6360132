#pragma once
// Registers every component type of the enemies with the registry; called once by the set-up.
namespace ew {

class ComponentRegistry;

void RegisterEnemyComponents(ComponentRegistry& registry);

}  // namespace ew
