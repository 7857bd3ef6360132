#pragma once
// Registers the rope components (Rope, RopeAttachment, RopeLine).
namespace ew {

class ComponentRegistry;

void RegisterRopeComponents(ComponentRegistry& registry);

}  // namespace ew
