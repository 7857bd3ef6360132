/*
 * Carries one character record to and from the JSON of the save store. The key strings are the
 * stored format, so writer and reader must agree on them, and renaming one makes lists already
 * saved unreadable.
 */
#include "progression/CloakCharacter.h"

#include <utility>

namespace ew {

CloakCharacter::CloakCharacter(int charNo, std::string charName, int realityNo, std::string realityName,
                               bool unlockState, int unlockType, int unlockPoint)
    : _charNo(charNo),
      _charName(std::move(charName)),
      _realityNo(realityNo),
      _realityName(std::move(realityName)),
      _unlockState(unlockState),
      _unlockType(unlockType),
      _unlockPoint(unlockPoint) {}

void to_json(OrderedJson& j, const CloakCharacter& c) {
    j = OrderedJson{{"_charNo", c._charNo},           {"_charName", c._charName},
                    {"_realityNo", c._realityNo},     {"_realityName", c._realityName},
                    {"_unlockState", c._unlockState}, {"_unlockType", c._unlockType},
                    {"_unlockPoint", c._unlockPoint}};
}

void from_json(const OrderedJson& j, CloakCharacter& c) {
    // at() throws when a key is absent, so a record lacking a field fails to load rather than
    // keeping a default; fields read before that point are already overwritten.
    j.at("_charNo").get_to(c._charNo);
    j.at("_charName").get_to(c._charName);
    j.at("_realityNo").get_to(c._realityNo);
    j.at("_realityName").get_to(c._realityName);
    j.at("_unlockState").get_to(c._unlockState);
    j.at("_unlockType").get_to(c._unlockType);
    j.at("_unlockPoint").get_to(c._unlockPoint);
}

}  // namespace ew
