/*
 * Turns the recipe file into a list of CharacterRecipe values. LoadCharacterRecipes checks the
 * file's format, then hands each entry to ReadCharacter, which copies its fields and checks style
 * names against the lists in CharacterStyles. Optional fields that are left out keep the defaults
 * of CharacterRecipe. A character's number is its position in the file, so reordering entries
 * renumbers them.
 */
#include "CharacterRecipe.h"

#include <set>

#include "CharacterStyles.h"
#include "assetgen/RecipeFile.h"

namespace ew::assetgen {

// Built on the first call and kept for the program's life, so the reference stays valid.
const std::vector<std::string>& VoiceTypeNames() {
    static const std::vector<std::string> names = {"M_01", "M_02", "M_03", "M_04", "M_05",
                                                   "M_06", "F_01", "F_02", "F_03", "F_04"};
    return names;
}

namespace {

CharacterRecipe ReadCharacter(const RecipeValue& v, int number) {
    // A new field has to be added to this list as well as read below. "note" is accepted but not
    // copied into the recipe.
    v.OnlyKeys({"name", "tier", "voiceType", "height", "width", "skin", "eyes", "hair", "headwear", "beard",
                "face", "top", "bottom", "shoes", "trim", "back", "hands", "props", "note"});
    CharacterRecipe c;
    c.number = number;
    c.name = v["name"].String();
    if (c.name.empty()) v["name"].Fail("empty");
    c.tier = v["tier"].Integer(0, 3);
    c.voiceType = v["voiceType"].Choice(VoiceTypeNames());
    // A missing height or width counts as 1, the unscaled figure.
    c.height = v.Number("height", 1, 0.8f, 1.2f);
    c.width = v.Number("width", 1, 0.8f, 1.3f);
    c.skin = v["skin"].Color();
    // Passing the field's own value as the fallback keeps the defaults in one place, the struct.
    c.eyes = v.Color("eyes", c.eyes);
    if (v.Has("hair")) {
        const RecipeValue h = v["hair"];
        h.OnlyKeys({"style", "color"});
        // A hair block has to name its style; only its colour has a fallback.
        c.hair = h["style"].Choice(CharacterStyles::Hair());
        c.hairColor = h.Color("color", c.hairColor);
    }
    if (v.Has("headwear")) {
        const RecipeValue h = v["headwear"];
        h.OnlyKeys({"style", "color", "color2"});
        c.headwear = h["style"].Choice(CharacterStyles::Headwear());
        c.headwearColor = h.Color("color", c.headwearColor);
        c.headwearColor2 = h.Color("color2", c.headwearColor2);
    }
    if (v.Has("beard")) c.beard = v["beard"].Choice(CharacterStyles::Beard());
    // A face can carry several details at once; they are kept in file order, repeats included.
    if (v.Has("face"))
        for (const RecipeValue& f : v["face"].Items()) c.face.push_back(f.Choice(CharacterStyles::Face()));
    // Unlike hair or headwear, the top and the bottom are read without asking whether they are
    // there, and their main colour has no fallback.
    const RecipeValue top = v["top"];
    top.OnlyKeys({"style", "color", "color2"});
    c.top = top["style"].Choice(CharacterStyles::Top());
    c.topColor = top["color"].Color();
    c.topColor2 = top.Color("color2", c.topColor2);
    const RecipeValue bottom = v["bottom"];
    bottom.OnlyKeys({"style", "color"});
    c.bottom = bottom["style"].Choice(CharacterStyles::Bottom());
    c.bottomColor = bottom["color"].Color();
    c.shoesColor = v.Color("shoes", c.shoesColor);
    c.trim = v.Color("trim", c.trim);
    if (v.Has("back")) {
        const RecipeValue b = v["back"];
        b.OnlyKeys({"style", "color"});
        c.back = b["style"].Choice(CharacterStyles::Back());
        c.backColor = b.Color("color", c.backColor);
    }
    if (v.Has("hands")) {
        const RecipeValue h = v["hands"];
        h.OnlyKeys({"right", "left"});
        // Each hand is optional by itself, and both choose from the same list.
        if (h.Has("right")) c.handRight = h["right"].Choice(CharacterStyles::Hand());
        if (h.Has("left")) c.handLeft = h["left"].Choice(CharacterStyles::Hand());
    }
    if (v.Has("props")) {
        const RecipeValue p = v["props"];
        p.OnlyKeys({"color", "color2"});
        c.propColor = p.Color("color", c.propColor);
        c.propColor2 = p.Color("color2", c.propColor2);
    }
    return c;
}

}  // namespace

std::vector<CharacterRecipe> LoadCharacterRecipes(const std::filesystem::path& file) {
    const RecipeFile recipe(file);
    const RecipeValue root = recipe.root();
    root.OnlyKeys({"format", "characters"});
    if (root["format"].Integer(1, 1) != 1) root["format"].Fail("expected 1");
    std::vector<CharacterRecipe> out;
    std::set<std::string> names;
    for (const RecipeValue& v : root["characters"].Items()) {
        // The size is taken before the entry is appended, so numbering starts at 0 and the third
        // character gets 2.
        out.push_back(ReadCharacter(v, static_cast<int>(out.size())));
        // The name becomes part of the catalogue keys, so two equal names would claim the same
        // keys. The comparison is exact and distinguishes case.
        if (!names.insert(out.back().name).second)
            v["name"].Fail("a second character '" + out.back().name + "'");
    }
    // Callers can rely on at least one character.
    if (out.empty()) root["characters"].Fail("no characters");
    return out;
}

}  // namespace ew::assetgen
