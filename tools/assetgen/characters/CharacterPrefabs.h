#pragma once
// The prefabs of one character, in engine coordinates (X mirrored from the glTF parts):
//
// Walker: the root, named after the character, tagged "PlayerBody" on the layer "Player", with a
// Rigidbody (rotation frozen), a CapsuleCollider around the whole figure (from the soles at the
// pivot up to the head), an Animator playing the walker controller over the shared clip set and the
// walker's PlayerManager (stage layer "Stage", its ragdoll, its voice set), and for the versus
// battle a NetworkView with a NetTransformView and a NetAnimatorView (the controller's bools and
// triggers) and a VsPlayer, switched off, whose ghost material is kGhostMaterialKey; below it the
// rig joints as objects, each showing its part's model (ModelInstance), so the animator finds its
// nodes as soon as the prefab is built.
//
// Ragdoll: six loose bodies (head, body, two arms, two legs) at their rest places, each a Rigidbody
// with a BoxCollider around its parts, showing the same part models.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "CharacterParts.h"

namespace ew::assetgen {

struct CharacterKeys {
    explicit CharacterKeys(const std::string& name);
    std::string walker;   // "Character/<Name>": the walker template, label "Character"
    std::string ragdoll;  // "Character/<Name>/Ragdoll"
    std::string Part(const std::string& joint) const;  // "Character/<Name>/<Joint>Mesh"
};

inline constexpr const char* kControllerKey = "Anim/Walker";
inline constexpr const char* kClipsKey = "Anim/WalkerClips";
inline constexpr const char* kGhostMaterialKey = "Material/Ghost";  // in the hand-made catalogue

nlohmann::ordered_json BuildWalkerPrefab(const CharacterRecipe& recipe, const CharacterRig& rig,
                                         const CharacterKeys& keys);
nlohmann::ordered_json BuildRagdollPrefab(const CharacterRecipe& recipe, const CharacterRig& rig,
                                          const CharacterKeys& keys);

}  // namespace ew::assetgen
