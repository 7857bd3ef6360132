#include "classic/TutorialAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace ew {

namespace {
constexpr float kPopInSeconds = 0.8f;
}  // namespace

void TutorialAnimation::OnEnable() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    popIn_ = tweens->Scale(transform(), 1.0f, kPopInSeconds).SetEase(Ease::OutBounce);
}

void TutorialAnimation::OnDisable() {
    transform().SetLocalScale({0, 0, 0});
    // The handle is a no-op once the manager is gone, as at the end of the world.
    popIn_.Kill();
}

}  // namespace ew
