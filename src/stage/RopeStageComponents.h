#pragma once
// Registers the rope facility's components and the stage objects built on it and beside it (the
// rope cutter, springs, extra gravity, stoppers, sleeping bodies), once, from MakeGameWorld.
namespace ew {

class ComponentRegistry;

void RegisterRopeStageComponents(ComponentRegistry& registry);

}  // namespace ew
