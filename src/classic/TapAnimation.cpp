#include "classic/TapAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace ew {

namespace {
constexpr float kPulseScale = 1.5f;
constexpr float kPulseSeconds = 1.0f;
constexpr float kHiddenScale = 2.0f;
}  // namespace

void TapAnimation::OnEnable() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    pulse_ = tweens->Sequence();
    pulse_.Append(tweens->Scale(transform(), kPulseScale, kPulseSeconds)).SetLoops(-1, LoopType::Yoyo);
}

void TapAnimation::OnDisable() {
    transform().SetLocalScale({kHiddenScale, kHiddenScale, kHiddenScale});
    // The handle is a no-op once the manager is gone, as at the end of the world.
    pulse_.Kill();
}

}  // namespace ew
