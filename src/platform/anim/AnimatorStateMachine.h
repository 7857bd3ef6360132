#pragma once
// The playing side of an Animator without any objects: parameter values, the current state and a
// cross-fade to the next one, transitions, and which events playback passes. One Advance is one
// evaluation step:
//   1. the playing states advance (during a cross-fade both; the fade runs on);
//      the events of the current state, or of the fade's destination, between the old and new time
//      are collected (a state that is being faded out fires none); a finished fade ends;
//   2. the first transition that holds starts ("Any" transitions first, then those of the state
//      playing or being faded to, in file order); the triggers it tests are consumed.
// A transition only starts during a cross-fade when it may interrupt; an "Any" transition never
// starts towards the state already playing. A looping state with an exit time below 1 may leave
// each time its normalised time passes exitTime + k; otherwise once its normalised time reaches
// the exit time.
//
// Active() is the state whose progress a caller judges ("has the attack played out"): the playing
// state of current() is the one being faded out, and a trigger set since the latest step has not
// moved the machine yet, so a looping state that has run for a while would read as finished.
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"

namespace ew {

// How one state plays, resolved from its clip: a state without a clip, or whose clip is empty,
// counts as 1 s long.
struct StateMotion {
    const AnimationClip* clip = nullptr;
    float length = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time

    // The time inside the clip for a playing time.
    float LocalTime(double playingTime) const;
};

struct StatePlayback {
    int state = -1;
    double time = 0;          // seconds played, not wrapped
    double previousTime = 0;  // before the latest step
    bool fresh = true;        // not advanced yet: events at time 0 still lie ahead
    bool firstStep = false;   // the latest step was its first
};

class AnimatorStateMachine {
public:
    struct Value {
        bool b = false;  // bool and trigger
        float f = 0;
        int i = 0;
    };

    // Starts over in the default state with default parameters. motions has one entry per state.
    void Reset(std::shared_ptr<const AnimatorController> controller, std::vector<StateMotion> motions);
    bool ready() const { return controller_ != nullptr; }
    const AnimatorController& controller() const { return *controller_; }
    const StateMotion& motion(int state) const { return motions_[static_cast<std::size_t>(state)]; }

    int FindParameter(std::string_view name) const { return controller_->FindParameter(name); }
    Value& value(int parameter) { return values_[static_cast<std::size_t>(parameter)]; }
    const Value& value(int parameter) const { return values_[static_cast<std::size_t>(parameter)]; }

    // One step of dt seconds at the given playback speed; appends the events passed to fired.
    void Advance(float dt, float speed, std::vector<AnimationEvent>& fired);
    // Switches to the state at once, from its start, ending any cross-fade.
    void Play(int state);
    // Cross-fades to the state from its start over duration seconds (at once for 0).
    void CrossFade(int state, float duration);

    const StatePlayback& current() const { return current_; }
    const StatePlayback* next() const { return next_ ? &*next_ : nullptr; }
    // In this order: the destination, from its start, of a transition that already holds and will
    // start in the next step; during a cross-fade that its source began at its exit time, that
    // source (it has played out, and stays so until the fade ends); during any other cross-fade,
    // the state faded to; otherwise the playing state.
    StatePlayback Active() const;
    // The destination's share of the pose, 0 to 1, during a cross-fade.
    float fadeWeight() const;
    // An interrupted cross-fade fades out from the pose it had reached, not from a state.
    bool sourceFrozen() const { return sourceFrozen_; }
    // True once after a step in which a cross-fade was interrupted.
    bool TakeInterrupted() { return std::exchange(interrupted_, false); }

    AnimatorStateInfo Info(const StatePlayback& p) const;

private:
    void Move(StatePlayback& p, double step, std::vector<AnimationEvent>* fired) const;
    void Collect(const StateMotion& m, double from, double to, bool includeFrom,
                 std::vector<AnimationEvent>& fired) const;
    bool ExitReached(const StatePlayback& p, float exitTime) const;
    bool Holds(const AnimatorCondition& c) const;
    // The first transition that may start now, or nullptr; TryTransitions starts it.
    const AnimatorTransition* FindTransition(bool fromAny) const;
    bool TryTransitions(bool fromAny);
    void Begin(int state, float duration, bool atExitTime = false);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<StateMotion> motions_;
    std::vector<Value> values_;
    StatePlayback current_;
    std::optional<StatePlayback> next_;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    bool sourceFrozen_ = false;
    bool interrupted_ = false;
    bool fadeAtExitTime_ = false;  // the running fade left its source at the source's exit time
};

}  // namespace ew
