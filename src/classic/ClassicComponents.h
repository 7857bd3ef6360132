#pragma once
// Registers the Classic mode's components (with the game's audio and home-menu components) for
// scene data, and resets their class-wide fields.
namespace ew {

class ComponentRegistry;

void RegisterClassicComponents(ComponentRegistry& registry);
// Puts every class-wide field of the game back to its start value, as at the launch of the
// program: the app does so when it starts, so that runs in one process do not share them.
void ResetClassicClassWideFields();

}  // namespace ew
