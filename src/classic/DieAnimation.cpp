#include "classic/DieAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace ew {

void DieAnimation::Awake() {
    // An animator still loading its controller applies the trigger once it arrives.
    if (Animator* animator = gameObject().GetComponent<Animator>()) animator->SetTrigger("Die");
}

}  // namespace ew
