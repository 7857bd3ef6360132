#pragma once
// Registers the home menu's components for scene data.
namespace ew {

class ComponentRegistry;

void RegisterMenuComponents(ComponentRegistry& registry);

}  // namespace ew
