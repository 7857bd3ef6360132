/*
 * Enabling the block chains the legs of its path into one endless tween sequence, and disabling it
 * kills that sequence, so a later enable builds a new one, start delay included.
 */
#include "stage/NoFireBlockMovePath.h"

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace ew {

void NoFireBlockMovePath::OnEnable() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    _tween = tweens->Sequence();
    for (const PathLeg& leg : path.legs) _tween.Append(tweens->LocalMove(transform(), leg.to, leg.seconds));
    _tween.SetDelay(startDelay).SetLoops(-1).SetLink(gameObject());
}

void NoFireBlockMovePath::OnDisable() {
    _tween.Kill();
}

}  // namespace ew
