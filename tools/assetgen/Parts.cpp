/*
 * Holds the table that ties each subcommand name to the function that runs it, and looks parts up
 * by exact name.
 */
#include "Part.h"
#include "characters/CharactersPart.h"
#include "pictures/PicturesPart.h"
#include "props/PropsPart.h"

namespace ew::assetgen {

const std::vector<PartInfo>& Parts() {
    // Built on the first call and kept until the program ends, so the pointers FindPart returns
    // into it stay valid.
    static const std::vector<PartInfo> parts = {
        {"characters", "the 36 walker characters: models, ragdolls, clips, controller, voice table",
         &RunCharactersPart},
        {"pictures", "portraits, full figures, rarity strips, backgrounds, bonus pictures, icons, review sheets",
         &RunPicturesPart},
        {"props", "stage objects, enemies with weapons and effects, backdrop rooms, floor and sky materials",
         &RunPropsPart},
    };
    return parts;
}

const PartInfo* FindPart(const std::string& name) {
    for (const PartInfo& p : Parts())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace ew::assetgen
