#pragma once
// One entry of the player's mode catalogue as the save store keeps it under KEY_MODE; the list index
// equals _modeNo.
#include <string>

#include "foundation/Serialization.h"

namespace ew {

class Mode {
public:
    Mode() = default;
    Mode(int modeNo, std::string modeName, bool unlockState, int unlockType, int unlockPoint);

    int _modeNo = 0;
    std::string _modeName;
    bool _unlockState = false;
    int _unlockType = 0;
    int _unlockPoint = 0;

    friend bool operator==(const Mode&, const Mode&) = default;
};

// Members in declaration order, as the stored list holds them.
void to_json(OrderedJson& j, const Mode& m);
void from_json(const OrderedJson& j, Mode& m);

}  // namespace ew
