/*
 * Builds an endless two-step scale sequence when the balloon is shown and keeps its handle, so
 * that hiding can end it.
 */
#include "classic/fukidasi.h"

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace ew {

namespace {
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.3f;
}  // namespace

void fukidasi::OnEnable() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    pulse_ = tweens->Sequence();
    pulse_.Append(tweens->Scale(transform(), kPulseScale, kPulseSeconds))
        .Append(tweens->Scale(transform(), 1.0f, kPulseSeconds))
        .SetLoops(-1, LoopType::Restart);
}

void fukidasi::OnDisable() {
    // An endless sequence never finishes by itself, so it is killed here.
    pulse_.Kill();
}

}  // namespace ew
