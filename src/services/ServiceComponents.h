#pragma once
// Registers the component types of the services layer (the ad manager).
namespace ew {

class ComponentRegistry;

void RegisterServiceComponents(ComponentRegistry& registry);

}  // namespace ew
