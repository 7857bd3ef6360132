#pragma once
// One entry of the player's character catalogue as the save store keeps it under KEY_CHARACTER; the
// list index equals _charNo.
#include <string>

#include "foundation/Serialization.h"

namespace ew {

class CloakCharacter {
public:
    CloakCharacter() = default;
    CloakCharacter(int charNo, std::string charName, int realityNo, std::string realityName, bool unlockState,
                   int unlockType, int unlockPoint);

    int _charNo = 0;
    std::string _charName;
    int _realityNo = 0;
    std::string _realityName;
    bool _unlockState = false;
    int _unlockType = 0;
    int _unlockPoint = 0;

    friend bool operator==(const CloakCharacter&, const CloakCharacter&) = default;
};

// Members in declaration order, as the stored list holds them.
void to_json(OrderedJson& j, const CloakCharacter& c);
void from_json(const OrderedJson& j, CloakCharacter& c);

}  // namespace ew
