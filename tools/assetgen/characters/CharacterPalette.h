#pragma once
// The colour slots of a character. Part meshes are built with slot numbers as their materials;
// PartModel (CharacterParts.h) turns the slots a part uses into that part's own glTF palette.
#include <array>

#include "CharacterRecipe.h"
#include "assetgen/MeshBuilder.h"

namespace ew::assetgen {

enum class Slot {
    Skin,
    Eyes,
    Cheek,
    Mouth,
    White,
    Dark,
    Metal,
    Glass,
    Glow,  // fixed or from the body
    Hair,
    Hat,
    Hat2,
    Top,
    Top2,
    Bottom,
    Shoes,
    Trim,
    Back,
    Prop,
    Prop2,
    Count
};

struct CharacterPalette {
    explicit CharacterPalette(const CharacterRecipe& recipe);
    std::array<Vec4, static_cast<std::size_t>(Slot::Count)> colors{};
    Vec4 operator[](Slot s) const { return colors[static_cast<std::size_t>(s)]; }
    static const char* Name(Slot s);
    static bool Blended(Slot s) { return s == Slot::Glass; }
};

// Paints the following shapes of `mesh` with the slot.
inline MeshBuilder& PaintSlot(MeshBuilder& mesh, Slot slot) {
    return mesh.SetMaterial(static_cast<int>(slot));
}

}  // namespace ew::assetgen
