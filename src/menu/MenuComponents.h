#pragma once
// Registers the home menu's components for scene data.
namespace ew {

class ComponentRegistry;

void RegisterMenuComponents(ComponentRegistry& registry);
// Puts the class-wide fields of the menu (picked stage, shown level, scene record) back to their
// start values, as at the launch of the program.
void ResetMenuClassWideFields();

}  // namespace ew
