#pragma once
// Keeps its object alive across scene loads; nothing else.
#include "platform/core/Component.h"

namespace ew {

class DontDestroy : public Component {
public:
    void Awake() override;
};

}  // namespace ew
