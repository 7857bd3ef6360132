#pragma once
// The meshes of one character, one per rig joint, each in its joint's own space (the joint at the
// origin, rest pose). Body and clothes (CharacterBody.cpp), head, face, hair and headwear
// (CharacterHead.cpp), and the props on the back and in the hands (CharacterProps.cpp).
#include <map>
#include <string>

#include "CharacterPalette.h"
#include "CharacterRig.h"
#include "assetgen/ModelBuilder.h"

namespace ew::assetgen {

struct PartMeshes {
    std::map<std::string, MeshBuilder> byJoint;
    MeshBuilder& operator[](const std::string& joint) { return byJoint[joint]; }
};

PartMeshes BuildCharacterParts(const CharacterRecipe& recipe, const CharacterRig& rig);
void BuildBody(const CharacterRecipe& recipe, const CharacterRig& rig, PartMeshes& parts);
void BuildHead(const CharacterRecipe& recipe, const CharacterRig& rig, MeshBuilder& head);
void BuildProps(const CharacterRecipe& recipe, const CharacterRig& rig, PartMeshes& parts);

// A one-node model of a part: the node is named after the joint and holds the mesh; the palette
// holds the slots the mesh uses, in slot order.
ModelBuilder PartModel(const std::string& joint, const MeshBuilder& mesh, const CharacterPalette& palette);

}  // namespace ew::assetgen
