#pragma once
// Wiring the realtime client's components into a registry: "NetworkView" and "NetTransformView".
namespace ew {

class ComponentRegistry;

void RegisterNetComponents(ComponentRegistry& registry);

}  // namespace ew
