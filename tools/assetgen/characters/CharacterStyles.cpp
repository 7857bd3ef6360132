/*
 * Holds the style names a recipe may use, one list per kind of feature. The recipe reader accepts
 * only names from these lists, and the mesh code compares the same strings, so a new style needs
 * both an entry here and a branch that builds it. Each list is created on first use and returned
 * by reference.
 */
#include "CharacterStyles.h"

namespace ew::assetgen {

const std::vector<std::string>& CharacterStyles::Hair() {
    static const std::vector<std::string> v = {"none", "short",     "spiky",    "curly",    "mohawk",
                                               "long", "bob",       "ponytail", "pigtails", "braids",
                                               "bun",  "twintails", "flame"};
    return v;
}
const std::vector<std::string>& CharacterStyles::Headwear() {
    static const std::vector<std::string> v = {
        "none",    "cap",        "beanie",       "chef",   "straw",   "fire_helmet", "knight_helmet",
        "crown",   "top_hat",    "wizard",       "witch",  "tricorn", "cowboy",      "beret",
        "aviator", "hard_hat",   "horned",       "tam",    "halo",    "cat_ears",    "headband",
        "plumed",  "headphones", "space_helmet", "flower", "tiara",   "bell_pin"};
    return v;
}
const std::vector<std::string>& CharacterStyles::Beard() {
    static const std::vector<std::string> v = {"none", "stubble", "full", "long", "mustache"};
    return v;
}
// There is no "none" here: a recipe holds a list of face details, and an empty list means a plain
// face.
const std::vector<std::string>& CharacterStyles::Face() {
    static const std::vector<std::string> v = {"glasses", "eyepatch", "monocle", "mask", "blush", "goggles"};
    return v;
}
// Props also reads these names: "gown", "robe" and "kimono" make a cape swing out further, as does
// the bottom "long_skirt".
const std::vector<std::string>& CharacterStyles::Top() {
    static const std::vector<std::string> v = {"tshirt", "hoodie", "jacket", "striped",  "overalls",
                                               "apron",  "coat",   "armor",  "robe",     "dress",
                                               "gown",   "kimono", "suit",   "spacesuit"};
    return v;
}
const std::vector<std::string>& CharacterStyles::Bottom() {
    static const std::vector<std::string> v = {"pants", "shorts", "skirt", "kilt", "long_skirt"};
    return v;
}
// Apart from "none", each name has its branch in Back; a name without one would pass the recipe
// check and build nothing.
const std::vector<std::string>& CharacterStyles::Back() {
    static const std::vector<std::string> v = {"none",     "cape",   "backpack", "wings",  "jetpack",
                                               "air_tank", "katana", "guitar",   "quiver", "angel_wings"};
    return v;
}
// Serves both hands, and Held has a branch for each name but "none".
const std::vector<std::string>& CharacterStyles::Hand() {
    static const std::vector<std::string> v = {
        "none",   "sword", "staff",  "wand", "scepter", "spatula", "pitchfork", "axe",     "brush", "fan",
        "rapier", "lamp",  "shield", "book", "broom",   "hook",    "flower",    "lantern", "wrench"};
    return v;
}

}  // namespace ew::assetgen
