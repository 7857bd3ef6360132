#pragma once
// The "characters" part: from assets/recipes/characters.json, for each character the twelve part
// models (glTF, one per rig joint), the walker prefab (label "Character") and the ragdoll prefab;
// once for all, the walker clip set ("Anim/WalkerClips"), its controller ("Anim/Walker") and the
// table "Character/Table" (json: number, name, tier, voice set and keys of every character).
#include "assetgen/Part.h"

namespace ew::assetgen {

void RunCharactersPart(const PartContext& context);

}  // namespace ew::assetgen
