#pragma once
// The props part: every stage object, the enemy kinds with their weapons and effects, the backdrop
// rooms, the floor materials and the skies. Catalogue keys:
//   Stage/<Object>          stage objects (gltf, label "StageObject"), e.g. "Stage/Birdcage"
//   Weapon/<Name>, Effect/<Name>   enemy weapons and projectiles, effects (gltf)
//   Enemy/<Kind>            an enemy (prefab, label "Enemy"), with Enemy/<Kind>/Clips (anim-gltf),
//                           Enemy/<Kind>/Controller (animator), Enemy/<Kind>/<Joint>Mesh (gltf) and,
//                           for the kinds that leave one, Enemy/<Kind>/Ragdoll (prefab, label "EnemyRagdoll")
//   StageBase/<i>_<Name>    backdrop room i (prefab, label "StageBase"), its walls StageBase/<i>_<Name>/Room
//   Floor/<i>_<Name>        floor material i (material, label "Floor")
//   Sky/<i>_<Name>          sky material i (material, label "Sky")
//   Material/LaserBeam      the beam's scrolling material
#include <string>

#include "assetgen/Part.h"

namespace ew::assetgen {

// The key of floor or sky material `index` as the catalogue names it.
std::string FloorKey(int index, const std::string& name);
std::string SkyKey(int index, const std::string& name);

void RunPropsPart(const PartContext& context);

}  // namespace ew::assetgen
