#pragma once
// A tutorial pointer pops in: each time its object becomes active its scale bounces from where it
// is to 1 over 0.8 s; when it becomes inactive it is set to 0 and the bounce stops, so the next
// activation grows it from nothing.
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace ew {

class TutorialAnimation : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    Tween popIn_;
};

}  // namespace ew
