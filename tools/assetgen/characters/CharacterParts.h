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

// A closed frustum about the joint's vertical axis, from y0 (radius r0) up to y1 (radius r1).
inline void Frustum(MeshBuilder& m, float y0, float r0, float y1, float r1, int sides) {
    m.Lathe({{0, y0}, {r0, y0}, {r1, y1}, {0, y1}}, sides);
}

// A one-node model of a part: the node is named after the joint and holds the mesh; the palette
// holds the slots the mesh uses, in slot order.
ModelBuilder PartModel(const std::string& joint, const MeshBuilder& mesh, const CharacterPalette& palette);

}  // namespace ew::assetgen
