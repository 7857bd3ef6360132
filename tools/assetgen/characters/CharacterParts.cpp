/*
 * Builds a character's joint meshes by letting the body, head and props add to one shared
 * collection, then turns a single mesh into a model with a compact palette.
 */
#include "CharacterParts.h"

#include <set>

namespace ew::assetgen {

PartMeshes BuildCharacterParts(const CharacterRecipe& recipe, const CharacterRig& rig) {
    PartMeshes parts;
    BuildBody(recipe, rig, parts);
    BuildHead(recipe, rig, parts[CharacterRig::kHead]);
    BuildProps(recipe, rig, parts);
    return parts;
}

ModelBuilder PartModel(const std::string& joint, const MeshBuilder& mesh, const CharacterPalette& palette) {
    std::set<int> used;
    for (const MeshTriangle& t : mesh.triangles()) used.insert(t.material);
    ModelBuilder model;
    std::map<int, int> index;
    for (int slot : used) {
        const auto s = static_cast<Slot>(slot);
        index[slot] = model.Material(CharacterPalette::Name(s), palette[s], CharacterPalette::Blended(s));
    }
    // Triangles are copied because their slot numbers must become palette indices: slots 0 and 9
    // become whatever two indices the model returned. The lookup succeeds since both loops read
    // the same triangles.
    MeshBuilder remapped;
    for (const MeshTriangle& t : mesh.triangles()) {
        remapped.SetMaterial(index.at(t.material));
        remapped.Triangle(t.a, t.b, t.c);
    }
    const int node = model.AddNode(joint);
    model.node(node).mesh = model.AddMesh(joint, remapped);
    return model;
}

}  // namespace ew::assetgen
