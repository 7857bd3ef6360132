#pragma once
// For models that play the death animation at once: sets the trigger "Die" on the Animator of its
// object when it is created.
#include "platform/core/Component.h"

namespace ew {

class DieAnimation : public Component {
public:
    void Awake() override;
};

}  // namespace ew
