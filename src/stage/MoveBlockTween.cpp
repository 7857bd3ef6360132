/*
 * Builds one endless tween sequence at start and kills it when the block is disabled.
 */
#include "stage/MoveBlockTween.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace ew {

void MoveBlockTween::Start() {
    auto* tweens = world().GetSystem<TweenManager>();
    if (!tweens) return;
    // Both legs are fixed from this value: a block starting at x = 4 moves to -4, then back to 4.
    startPos = transform().position().x;
    sequence = tweens->Sequence();
    sequence.AppendInterval(delay)
        .Append(tweens->MoveX(transform(), -startPos, duration))
        .AppendInterval(delay)
        .Append(tweens->MoveX(transform(), startPos, duration))
        .SetLoops(-1)
        .SetLink(gameObject());
}

void MoveBlockTween::OnDisable() {
    // A no-op once the tween system is gone.
    sequence.Kill();
}

}  // namespace ew
