#pragma once
// Implemented by components that receive animation events of the Animator on their object:
//
//   class Walker : public Component, public AnimationEventTarget {
//       bool OnAnimationEvent(const std::string& function, const AnimationEventArg&) override {
//           if (function == "PlayStepSound") { PlayStepSound(); return true; }
//           return false;
//       }
//   };
#include <string>

#include "platform/anim/AnimationClip.h"

namespace ew {

class AnimationEventTarget {
public:
    virtual ~AnimationEventTarget() = default;
    // Returns whether this component has a handler of that name (and ran it).
    virtual bool OnAnimationEvent(const std::string& function, const AnimationEventArg& arg) = 0;
};

}  // namespace ew
