#pragma once
// Makes the animation module known to the asset catalogue and to scene data.
namespace ew {

class AssetCatalogue;
class ComponentRegistry;

// "anim-gltf": the clips of a .gltf/.glb file (AnimationClipSet; buffers must be embedded);
// "animator": an AnimatorController JSON file. Errors name the file and the field.
void RegisterAnimAssetKinds(AssetCatalogue& catalogue);
// "Animator" with the fields "controller" (asset key), "clips" (asset keys) and "speed".
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace ew
