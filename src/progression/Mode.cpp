/*
 * Carries one mode record to and from the JSON of the save store, with the same key strings on
 * both sides.
 */
#include "progression/Mode.h"

#include <utility>

namespace ew {

Mode::Mode(int modeNo, std::string modeName, bool unlockState, int unlockType, int unlockPoint)
    : _modeNo(modeNo),
      _modeName(std::move(modeName)),
      _unlockState(unlockState),
      _unlockType(unlockType),
      _unlockPoint(unlockPoint) {}

void to_json(OrderedJson& j, const Mode& m) {
    j = OrderedJson{{"_modeNo", m._modeNo},
                    {"_modeName", m._modeName},
                    {"_unlockState", m._unlockState},
                    {"_unlockType", m._unlockType},
                    {"_unlockPoint", m._unlockPoint}};
}

void from_json(const OrderedJson& j, Mode& m) {
    // Each key is required: at() throws on an absent one, so adding a field here makes lists saved
    // without it fail to load.
    j.at("_modeNo").get_to(m._modeNo);
    j.at("_modeName").get_to(m._modeName);
    j.at("_unlockState").get_to(m._unlockState);
    j.at("_unlockType").get_to(m._unlockType);
    j.at("_unlockPoint").get_to(m._unlockPoint);
}

}  // namespace ew
