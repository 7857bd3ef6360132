#pragma once
// Registers the explosives and the traps that fire on their own (bombs, the blast volume, rockets,
// cannons, hanging knives), once, from MakeGameWorld.
namespace ew {

class ComponentRegistry;

void RegisterExplosiveComponents(ComponentRegistry& registry);

}  // namespace ew
