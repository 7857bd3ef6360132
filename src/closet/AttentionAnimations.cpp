#include "closet/AttentionAnimations.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"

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

void ItemAnimation::OnEnable() {
    StartLoop([this](TweenManager& t) { return t.LocalJump(transform(), Vec3{0, 100, 0}, 5, 1, 0.7f); });
}

void PortionAnimation::OnEnable() {
    StartLoop([this](TweenManager& t) { return t.MoveX(transform(), transform().position().x + 0.1f, 2); });
}

void ModeAnimation::OnEnable() {
    transform().SetLocalScale({4, 4, 1});
    StartLoop([this](TweenManager& t) { return t.Scale(transform(), Vec3{1.1f, 1.1f, 1.1f}, 1); });
}

}  // namespace ew
