#pragma once
// Keeps its object (a pause overlay) alive across scene loads; nothing else.
#include "platform/core/Component.h"

namespace ew {

class Pause : public Component {
public:
    void Awake() override;
};

}  // namespace ew
