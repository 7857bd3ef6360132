#include "Part.h"
#include "characters/CharactersPart.h"
#include "props/PropsPart.h"

namespace ew::assetgen {

const std::vector<PartInfo>& Parts() {
    static const std::vector<PartInfo> parts = {
        {"characters", "the 36 walker characters: models, ragdolls, clips, controller, voice table",
         &RunCharactersPart},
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
