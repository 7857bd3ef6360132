#pragma once
// The pictures part's recipe (assets/recipes/pictures.json): the font, the outline, the character
// camera and poses, the looks of the rarity tiers, the login-bonus pictures in their index order,
// the received-window looks by bonus type, the mode pictures and the buttons.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CharacterPictures.h"
#include "Drawings.h"

namespace ew::assetgen {

struct Look {
    std::string name;
    Vec4 color{1, 1, 1, 1};
    Vec4 color2{1, 1, 1, 1};
};

struct BonusPicture {
    std::string name;       // the key's last part: "COIN_BAG"
    std::string kind;       // coins, bag, chest, potions, crate, character
    int count = 1;          // coins or bottles shown
    std::string look;       // chest: wood, silver, gold; potions and crates: red, blue
    std::string character;  // kind character: whose portrait it shows
};

struct ModeLook {
    std::string name;    // "CLASSIC"
    std::string symbol;  // flame, hanger, versus
    Vec4 color{1, 1, 1, 1};
    Vec4 color2{1, 1, 1, 1};
};

struct CharacterCamera {
    int portraitSize = 256;
    int figureWidth = 256, figureHeight = 512;
    int supersample = 3;
    float turn = -15;           // degrees about the vertical
    float outlineWidth = 2.5f;  // picture pixels
};

struct PicturesRecipe {
    std::filesystem::path font;  // relative to the recipe folder in the file, resolved here
    DrawStyle style;
    CharacterCamera camera;
    std::map<std::string, CharacterPose> poses;
    std::string defaultPose;
    std::map<std::string, std::string> poseOf;  // character name to pose name
    Vec4 gold{1, 0.78f, 0.2f, 1}, silver{0.78f, 0.82f, 0.88f, 1};
    Vec4 red{0.9f, 0.2f, 0.25f, 1}, blue{0.2f, 0.5f, 0.95f, 1};
    std::vector<Look> tiers;          // 4, by tier number
    std::vector<BonusPicture> bonus;  // in index order
    std::vector<Look> bonusWindows;   // by bonus type: COIN, RED_PORTION, BLUE_PORTION, CHARA
    std::vector<ModeLook> modes;      // by mode number
    Look modeBack;                    // the fifth unlock-panel background
    std::vector<Look> buttons;

    const CharacterPose& PoseFor(const std::string& character) const;
};

// Reads and checks the file; throws RecipeError naming the file and the field.
PicturesRecipe LoadPicturesRecipe(const std::filesystem::path& file);

}  // namespace ew::assetgen
