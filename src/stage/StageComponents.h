#pragma once
// Registers the stage objects (blocks, furnishings, fireplaces, candles, cages, moving blocks,
// breakable objects, the stage floor) with the registry, once, from MakeGameWorld.
namespace ew {

class ComponentRegistry;

void RegisterStageComponents(ComponentRegistry& registry);

}  // namespace ew
