#pragma once
// The pulse of the "tap to start" prompt: while shown, its scale swings to 1.5 over 1 s and back
// without end; when hidden it is left at scale 2 and the pulse stops.
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace ew {

class TapAnimation : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    Tween pulse_;
};

}  // namespace ew
