#pragma once
// Registers the Classic mode's components (with the game's audio and home-menu components) for
// scene data.
namespace ew {

class ComponentRegistry;

void RegisterClassicComponents(ComponentRegistry& registry);

}  // namespace ew
