#pragma once
// Registers the lifts, moving blocks, saws and paddles, once, from MakeGameWorld.
namespace ew {

class ComponentRegistry;

void RegisterMoverComponents(ComponentRegistry& registry);

}  // namespace ew
