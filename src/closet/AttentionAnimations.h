#pragma once
// The looping attention animations of reward panels, buttons and announcement pictures: each runs
// back and forth without end while its object is shown and stops when it is hidden (RewardMovie:
// from its creation until it is removed). All share one looping tween kept by the base.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace ew {

class TweenManager;

class AttentionLoop : public Component {
public:
    void OnDisable() override { _tween.Kill(); }
    void OnDestroy() override { _tween.Kill(); }

protected:
    // Starts the loop made by make, replacing a running one; nothing without tweens.
    template <class Make>
    void StartLoop(Make make) {
        _tween.Kill();
        if (TweenManager* tweens = Tweens()) _tween = make(*tweens).SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager* Tweens() const;

    Tween _tween;
};

// Grows to 1.2 in 0.5 s each time it is shown.
class RewardsPanel : public AttentionLoop {
public:
    static void DescribeFields(FieldList<RewardsPanel>&) {}
    void OnEnable() override;
};

// Grows to 1.2 in 0.8 s (out-quart) from its creation on; hiding it does not stop it.
class RewardMovie : public AttentionLoop {
public:
    static void DescribeFields(FieldList<RewardMovie>&) {}
    void Start() override;
    void OnDisable() override {}
};

// One hop to (0, 100, 0) of jump power 5 in 0.7 s each time it is shown.
class ItemAnimation : public AttentionLoop {
public:
    static void DescribeFields(FieldList<ItemAnimation>&) {}
    void OnEnable() override;
};

// Drifts 0.1 along x in 2 s each time it is shown.
class PortionAnimation : public AttentionLoop {
public:
    static void DescribeFields(FieldList<PortionAnimation>&) {}
    void OnEnable() override;
};

// An announcement picture: starts at scale (4, 4, 1) each time it is shown and settles to and
// from 1.1 in 1 s.
class ModeAnimation : public AttentionLoop {
public:
    static void DescribeFields(FieldList<ModeAnimation>&) {}
    void OnEnable() override;
};

}  // namespace ew
