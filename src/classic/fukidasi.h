#pragma once
// A speech balloon of the tutorial pulses while it is shown: to 1.1 over 0.3 s and back to 1 over
// 0.3 s, again and again from the start of the loop; hiding it stops the pulse.
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace ew {

class fukidasi : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    Tween pulse_;
};

}  // namespace ew
