/*
 * Turns a recipe into one colour per slot, indexed by the slot's number. Most entries are copied
 * from the recipe, some are fixed, and cheeks and mouth are blended from the skin: a skin green of
 * 0.6 gives a cheek green of 0.6 * 0.55 + 0.45 * 0.45, about 0.53.
 */
#include "CharacterPalette.h"

namespace ew::assetgen {

CharacterPalette::CharacterPalette(const CharacterRecipe& r) {
    auto set = [this](Slot s, Vec4 c) { colors[static_cast<std::size_t>(s)] = c; };
    set(Slot::Skin, r.skin);
    set(Slot::Eyes, r.eyes);
    // Cheeks and lips follow the skin so that every skin tone keeps a soft blush.
    set(Slot::Cheek, glm::mix(r.skin, Vec4(1, 0.45f, 0.45f, 1), 0.45f));
    set(Slot::Mouth, glm::mix(r.skin, Vec4(0.55f, 0.12f, 0.12f, 1), 0.7f));
    set(Slot::White, {0.96f, 0.96f, 0.94f, 1});
    set(Slot::Dark, {0.13f, 0.11f, 0.12f, 1});
    set(Slot::Metal, {0.72f, 0.74f, 0.78f, 1});
    set(Slot::Glass, {0.75f, 0.9f, 1.0f, 0.3f});
    set(Slot::Glow, {1.0f, 0.78f, 0.25f, 1});
    set(Slot::Hair, r.hairColor);
    set(Slot::Hat, r.headwearColor);
    set(Slot::Hat2, r.headwearColor2);
    set(Slot::Top, r.topColor);
    set(Slot::Top2, r.topColor2);
    set(Slot::Bottom, r.bottomColor);
    set(Slot::Shoes, r.shoesColor);
    set(Slot::Trim, r.trim);
    set(Slot::Back, r.backColor);
    set(Slot::Prop, r.propColor);
    set(Slot::Prop2, r.propColor2);
}

const char* CharacterPalette::Name(Slot s) {
    // The order must match the Slot enum. The assertion below catches a missing or extra name, but
    // not two that are swapped. Count itself has no name and must not be passed.
    static constexpr const char* names[] = {"Skin",   "Eyes",  "Cheek", "Mouth", "White", "Dark", "Metal",
                                            "Glass",  "Glow",  "Hair",  "Hat",   "Hat2",  "Top",  "Top2",
                                            "Bottom", "Shoes", "Trim",  "Back",  "Prop",  "Prop2"};
    static_assert(std::size(names) == static_cast<std::size_t>(Slot::Count));
    return names[static_cast<std::size_t>(s)];
}

}  // namespace ew::assetgen
