#pragma once
// One character as its recipe describes it (assets/recipes/characters.json): body proportions,
// palette, hair, headwear, face details, clothes and the props on its back and in its hands, plus
// its voice set. The recipe file lists the characters in catalogue order (number 0 to 35).
#include <filesystem>
#include <string>
#include <vector>

#include "assetgen/MeshBuilder.h"

namespace ew::assetgen {

// The ten voice sets a walker can speak with, by their names.
const std::vector<std::string>& VoiceTypeNames();

struct CharacterRecipe {
    int number = 0;
    std::string name;  // display name, also the catalogue key's last part
    int tier = 0;      // 0 common, 1 rare, 2 unique, 3 legendary
    std::string voiceType;

    float height = 1;  // scales legs and torso
    float width = 1;   // scales the torso and hips sideways
    Vec4 skin{1, 0.85f, 0.7f, 1};
    Vec4 eyes{0.1f, 0.08f, 0.08f, 1};
    Vec4 cheeks{1, 0.6f, 0.6f, 1};

    std::string hair = "short";  // style, see CharacterHead.cpp
    Vec4 hairColor{0.35f, 0.2f, 0.1f, 1};
    std::string headwear = "none";
    Vec4 headwearColor{0.8f, 0.1f, 0.1f, 1};
    Vec4 headwearColor2{1, 1, 1, 1};
    std::string beard = "none";
    std::vector<std::string> face;  // glasses, eyepatch, monocle, mask, blush

    std::string top = "tshirt";
    Vec4 topColor{0.2f, 0.4f, 0.9f, 1};
    Vec4 topColor2{1, 1, 1, 1};
    std::string bottom = "pants";
    Vec4 bottomColor{0.2f, 0.25f, 0.4f, 1};
    Vec4 shoesColor{0.25f, 0.18f, 0.12f, 1};
    Vec4 trim{1, 0.8f, 0.2f, 1};  // gold trims of the higher tiers

    std::string back = "none";
    Vec4 backColor{0.6f, 0.1f, 0.1f, 1};
    std::string handRight = "none";
    std::string handLeft = "none";
    Vec4 propColor{0.55f, 0.35f, 0.2f, 1};
    Vec4 propColor2{0.8f, 0.8f, 0.85f, 1};
};

// Reads and checks the whole file; throws RecipeError naming the file and the field.
std::vector<CharacterRecipe> LoadCharacterRecipes(const std::filesystem::path& file);

}  // namespace ew::assetgen
