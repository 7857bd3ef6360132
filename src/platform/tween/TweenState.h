#pragma once
// One running tween or sequence: its timing, loops, ease, callbacks and the change it makes.
// The TweenManager owns top-level states, a sequence owns its children; handles watch them weakly.
//
// Time is counted as a position in seconds since the end of the start delay, over all loops.
// A sequence places each child at a start time on its timeline and moves it as the timeline passes.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace ew {

class GameObject;

enum class LoopType { Restart, Yoyo };

class TweenState {
public:
    // What a tween changes: Start reads the start values, Apply sets the value at an eased progress.
    class Action {
    public:
        virtual ~Action() = default;
        virtual void Start(bool relative) = 0;
        virtual void Apply(float eased) = 0;
    };

    // A tween over duration seconds; target (may be null) is the object the action changes.
    // Without an action it changes nothing and only fires its callbacks.
    static std::shared_ptr<TweenState> MakeTween(std::unique_ptr<Action> action, float duration,
                                                 GameObject* target);
    static std::shared_ptr<TweenState> MakeSequence();

    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // --- control of a top-level state ---------------------------------------------------------
    // Moves the state on by dt seconds (the delay first); a finished state ends itself.
    void Advance(double dt);
    // Jumps to the end (an endless one to the end of its current loop), fires the callbacks, ends.
    void Complete();
    // Ends at once, without callbacks.
    void MarkKilled() { killed_ = true; }

    // False once this state or the sequence holding it has ended.
    bool Alive() const;
    bool Nested() const { return parent_ != nullptr; }
    bool Started() const { return captured_; }
    bool Paused() const { return Root().paused_; }
    bool unscaled() const { return unscaled_; }
    double position() const { return position_ < 0 ? 0 : position_; }
    double duration() const { return duration_; }
    // True when a linked object (own or a child's) is destroyed or inactive in the hierarchy.
    bool LinkLost() const;
    // True when this state or one of its children changes or is linked to the object.
    bool Involves(const GameObject& object) const;

    // --- building a sequence (only before it starts) ------------------------------------------
    // Places child at start on the timeline; false if this is no sequence or child cannot join.
    bool Adopt(const std::shared_ptr<TweenState>& child, double start, bool isLastPlaced = true);
    double lastStart() const { return lastStart_; }
    void AddInterval(double seconds, bool atFront);
    bool IsSequence() const { return sequence_; }

private:
    friend class Tween;

    struct Child {
        std::shared_ptr<TweenState> tween;
        double start;
    };

    TweenState() = default;

    const TweenState& Root() const;
    TweenState& Root();
    bool CanTouch() const;
    double FullDuration() const;
    double Span() const { return delay_ + FullDuration(); }
    bool Backward(long long loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }

    void SeekTo(double position, bool callbacks);
    void SeekNested(double position, bool callbacks);
    void Render(double position);
    void RenderSequence(long long loop, double local);
    void Pass(double to);
    void Rewind();
    void RewindChildren();
    double Warp(double timeline) const;
    long long LoopsEndedBetween(double from, double to) const;

    // Settings.
    std::unique_ptr<Action> action_;
    Handle<GameObject> target_, link_;
    bool hasTarget_ = false, hasLink_ = false;
    double duration_ = 0;
    double delay_ = 0;
    int loops_ = 1;  // -1: endless
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Default;
    bool relative_ = false;
    bool unscaled_ = false;
    bool paused_ = false;
    std::function<void()> onComplete_, onStepComplete_, onUpdate_;

    // Progress.
    double waited_ = 0;     // of the delay
    double position_ = -1;  // below 0: not yet (or no longer, after a rewind) on its timeline
    bool captured_ = false;
    bool complete_ = false;
    bool killed_ = false;

    // Sequence.
    bool sequence_ = false;
    TweenState* parent_ = nullptr;
    std::vector<Child> children_;
    double lastStart_ = 0;
    long long loop_ = 0;                                          // loop shown by the children
    double timeline_ = -std::numeric_limits<double>::infinity();  // timeline time shown by the children
};

}  // namespace ew
