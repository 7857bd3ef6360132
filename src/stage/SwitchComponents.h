#pragma once
// Registers the lasers and mirrors, the wooden statues, the magnets and metal, and the goal door,
// once, from MakeGameWorld.
namespace ew {

class ComponentRegistry;

void RegisterSwitchComponents(ComponentRegistry& registry);

}  // namespace ew
