/*
 * Supplies the tween of each attention animation, which StartLoop in the base turns into an
 * endless back-and-forth loop. The classes differ in the tween they build and in whether OnEnable
 * or Start begins it.
 */
#include "closet/AttentionAnimations.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace ew {

TweenManager* AttentionLoop::Tweens() const {
    return world().GetSystem<TweenManager>();
}

void RewardsPanel::OnEnable() {
    StartLoop([this](TweenManager& t) { return t.Scale(transform(), Vec3{1.2f, 1.2f, 1.2f}, 0.5f); });
}

void RewardMovie::Start() {
    StartLoop([this](TweenManager& t) { return t.Scale(transform(), 1.2f, 0.8f).SetEase(Ease::OutQuart); });
}

// These two move a UI widget, which layout places by its anchoredPosition.
void ItemAnimation::OnEnable() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    StartLoop([rt](TweenManager& t) { return UiLocalJump(t, *rt, Vec2{0, 100}, 5, 1, 0.7f); });
}

void PortionAnimation::OnEnable() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // The target is relative to the position when shown: from x = 30 it is 30.1.
    StartLoop([rt](TweenManager& t) { return UiMoveX(t, *rt, rt->anchoredPosition.x + 0.1f, 2); });
}

void ModeAnimation::OnEnable() {
    // The start lies above the target, so x and y shrink from 4 to 1.1.
    transform().SetLocalScale({4, 4, 1});
    StartLoop([this](TweenManager& t) { return t.Scale(transform(), Vec3{1.1f, 1.1f, 1.1f}, 1); });
}

}  // namespace ew
