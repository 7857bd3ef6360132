#pragma once
// A small value handle to a running tween or sequence, made by the TweenManager. It refers to the
// tween weakly: once the tween has finished or been killed, or its manager is gone, every call is
// a safe no-op and the queries report an inactive tween. Setters chain:
//
//   tweens.Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBounce).SetLoops(-1, LoopType::Yoyo);
//
// A tween added to a sequence belongs to it: its timing setters and controls then do nothing.
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenState.h"

namespace ew {

class GameObject;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    // --- settings ----------------------------------------------------------------------------
    Tween& SetEase(Ease ease);
    // Seconds before the first loop begins; only before the tween has started.
    Tween& SetDelay(float seconds);
    // count -1 loops endlessly (0 counts as 1).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Moves, scales and jumps end at start + the given value; only before the tween has started.
    Tween& SetRelative(bool relative = true);
    // Advances by real time, so a time scale of 0 does not freeze it.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Also ends the tween (without completing) when this object is destroyed or deactivated.
    Tween& SetLink(GameObject& owner);
    Tween& OnComplete(std::function<void()> callback);
    // After each loop, the last included.
    Tween& OnStepComplete(std::function<void()> callback);
    // After each advance that moved the tween.
    Tween& OnUpdate(std::function<void()> callback);

    // --- building a sequence (before it starts; on other tweens these do nothing) -------------
    // Places the child after everything placed so far.
    Tween& Append(const Tween& child);
    // Places the child at the start of the one placed last, to run alongside it.
    Tween& Join(const Tween& child);
    Tween& Insert(float atSeconds, const Tween& child);
    Tween& AppendInterval(float seconds);
    // Moves everything placed so far later by seconds.
    Tween& PrependInterval(float seconds);
    Tween& AppendCallback(std::function<void()> callback);

    // --- control -----------------------------------------------------------------------------
    // Ends the tween; with complete it first jumps to its end and fires OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (an endless tween to the end of its current loop), fires OnComplete, ends.
    void Complete();
    void Pause();
    void Play();

    // --- queries -----------------------------------------------------------------------------
    bool IsActive() const;
    // Active and not paused (also while waiting out its delay).
    bool IsPlaying() const;
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    // Seconds of one loop (of a sequence: its timeline).
    float Duration() const;

private:
    std::shared_ptr<TweenState> Live() const;
    // Live and running on its own (not held by a sequence).
    std::shared_ptr<TweenState> TopLevel() const;

    std::weak_ptr<TweenState> state_;
};

}  // namespace ew
