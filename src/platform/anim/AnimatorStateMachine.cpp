/*
 * Steps a controller through time: plays states, cross-fades between them, collects the events
 * passed and starts transitions. Advance moves the playing states with Move, which gathers events
 * through Collect, then lets TryTransitions start at most one transition. FindTransition chooses
 * without changing anything, so Active can use it to look ahead. Transitions and CrossFade both
 * enter a state through Begin. Reset comes first, as it supplies the controller and the motions
 * and values addressed by its indices.
 */
#include "platform/anim/AnimatorStateMachine.h"

#include <algorithm>
#include <cmath>

namespace ew {

namespace {
// Bounds the work of one step for very short looping clips.
constexpr double kMaxPassesPerStep = 64;
}  // namespace

// In a 2 s looping clip, 5 gives 1, and -0.5 from backward play gives 1.5: fmod keeps the sign, so
// one length is added. Without a clip, or with an empty one, the result is 0.
float StateMotion::LocalTime(double playingTime) const {
    const float clipLength = clip ? clip->length : 0.0f;
    if (clipLength <= 0) return 0;
    if (!loop) return static_cast<float>(std::clamp(playingTime, 0.0, static_cast<double>(clipLength)));
    double t = std::fmod(playingTime, static_cast<double>(clipLength));
    if (t < 0) t += clipLength;
    return static_cast<float>(t);
}

// The controller must not be null, and motions must follow the order of its states. Values are
// rebuilt in parameter order so that condition indices fit.
void AnimatorStateMachine::Reset(std::shared_ptr<const AnimatorController> controller,
                                 std::vector<StateMotion> motions) {
    controller_ = std::move(controller);
    motions_ = std::move(motions);
    values_.clear();
    for (const AnimatorParameter& p : controller_->parameters)
        values_.push_back(Value{p.defaultBool, p.defaultFloat, p.defaultInt});
    Play(controller_->defaultState);
}

void AnimatorStateMachine::Play(int state) {
    current_ = StatePlayback{state};
    next_.reset();
    sourceFrozen_ = false;
}

void AnimatorStateMachine::CrossFade(int state, float duration) {
    Begin(state, duration);
}

float AnimatorStateMachine::fadeWeight() const {
    if (!next_) return 0;
    return fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

void AnimatorStateMachine::Advance(float dt, float speed, std::vector<AnimationEvent>& fired) {
    // Written as !(dt > 0) so that NaN is refused too. Such a call tries no transitions, so set
    // triggers stay set.
    if (!controller_ || !(dt > 0)) return;
    const double step = static_cast<double>(dt) * speed;
    if (next_) {
        Move(current_, step, nullptr);
        Move(*next_, step, &fired);
        // The absolute speed lets a fade finish during backward play as well; at speed 0 it stands
        // still.
        fadeElapsed_ += dt * std::abs(speed);
        if (fadeElapsed_ >= fadeDuration_) {
            // The copy keeps the time the destination has already played, so it carries on without
            // restarting. As next_ is cleared before transitions are tried, non-interrupting ones
            // can start in this same step.
            current_ = *next_;
            next_.reset();
            sourceFrozen_ = false;
        }
    } else {
        Move(current_, step, &fired);
    }
    if (!TryTransitions(true)) TryTransitions(false);
}

void AnimatorStateMachine::Move(StatePlayback& p, double step, std::vector<AnimationEvent>* fired) const {
    const double rate = step * controller_->states[static_cast<std::size_t>(p.state)].speed;
    p.previousTime = p.time;
    p.time += rate;
    p.firstStep = p.fresh;
    if (fired) Collect(motion(p.state), p.previousTime, p.time, p.fresh, *fired);
    // Cleared last, because firstStep and Collect still need to know that this step began at the
    // state's start.
    p.fresh = false;
}

// Events must be sorted by time; backward play walks them in reverse so they fire in the order
// passed. For loops, pass k shifts events by k lengths: with length 1, an event at 0.25 and a step
// from 0.9 to 2.3, the candidates are 0.25, 1.25 and 2.25, and the last two fire.
void AnimatorStateMachine::Collect(const StateMotion& m, double from, double to, bool includeFrom,
                                   std::vector<AnimationEvent>& fired) const {
    if (m.events.empty() || from == to) return;
    const bool forward = to > from;
    // Forward playback fires times in (from, to], backward in [to, from); a fresh start includes from.
    auto passes = [&](double t) {
        if (forward) return (t > from || (includeFrom && t == from)) && t <= to;
        return (t < from || (includeFrom && t == from)) && t >= to;
    };
    if (!m.loop) {
        if (forward) {
            for (const AnimationEvent& e : m.events)
                if (passes(e.time)) fired.push_back(e);
        } else {
            for (auto it = m.events.rbegin(); it != m.events.rend(); ++it)
                if (passes(it->time)) fired.push_back(*it);
        }
        return;
    }
    const double length = m.length;
    const double lo = std::min(from, to), hi = std::max(from, to);
    double first = std::floor(lo / length);
    const double last = std::floor(hi / length);
    // Keeps the passes nearest hi: with last at 100, the loops go no lower than pass 36.
    first = std::max(first, last - kMaxPassesPerStep);
    if (forward) {
        for (double k = first; k <= last; ++k)
            for (const AnimationEvent& e : m.events)
                if (passes(k * length + e.time)) fired.push_back(e);
    } else {
        for (double k = last; k >= first; --k)
            for (auto it = m.events.rbegin(); it != m.events.rend(); ++it)
                if (passes(k * length + it->time)) fired.push_back(*it);
    }
}

// For a loop with exitTime 0.8 and normalised time 2.3, the latest exit point is 1.8; it counts
// only if the previous step ended before 1.8. At 0.5 the point would be -0.2, before playback
// began, and is refused. On the first step a point exactly at the start counts, so exitTime 0
// works.
bool AnimatorStateMachine::ExitReached(const StatePlayback& p, float exitTime) const {
    const StateMotion& m = motion(p.state);
    const double nt = p.time / m.length;
    if (!m.loop || exitTime >= 1) return nt >= exitTime;
    const double pass = exitTime + std::floor(nt - exitTime);  // the latest exit point reached
    const double before = p.previousTime / m.length;
    return pass >= 0 && (p.firstStep ? pass >= before : pass > before);
}

bool AnimatorStateMachine::Holds(const AnimatorCondition& c) const {
    const Value& v = value(c.parameter);
    const bool isInt =
        controller_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case ConditionMode::True:
        case ConditionMode::Trigger:
            return v.b;
        case ConditionMode::False:
            return !v.b;
        case ConditionMode::Greater:
            return number > c.threshold;
        case ConditionMode::Less:
            return number < c.threshold;
        case ConditionMode::Equals:
            return number == c.threshold;
        case ConditionMode::NotEqual:
            return number != c.threshold;
    }
    return false;
}

const AnimatorTransition* AnimatorStateMachine::FindTransition(bool fromAny) const {
    const StatePlayback& active = next_ ? *next_ : current_;
    for (const AnimatorTransition& t : controller_->transitions) {
        if (fromAny != (t.from == AnimatorTransition::kAnyState)) continue;
        if (!fromAny && t.from != active.state) continue;
        if (next_ && !t.interrupt) continue;
        // Otherwise an Any transition whose bool stays true could restart its own state step after
        // step.
        if (fromAny && t.to == active.state) continue;
        if (t.exitTime && !ExitReached(active, *t.exitTime)) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [this](const auto& c) { return Holds(c); }))
            continue;
        return &t;
    }
    return nullptr;
}

bool AnimatorStateMachine::TryTransitions(bool fromAny) {
    const AnimatorTransition* t = FindTransition(fromAny);
    if (!t) return false;
    // Only the chosen transition's triggers are cleared; others stay set for a later step.
    for (const AnimatorCondition& c : t->conditions)
        if (c.mode == ConditionMode::Trigger) value(c.parameter).b = false;
    Begin(t->to, t->duration, t->exitTime.has_value());
    return true;
}

StatePlayback AnimatorStateMachine::Active() const {
    if (!controller_) return current_;
    const AnimatorTransition* pending = FindTransition(true);
    if (!pending) pending = FindTransition(false);
    if (pending) return StatePlayback{pending->to};
    // fadeAtExitTime_ keeps its value after a fade ends, so it is consulted only while next_ is
    // set.
    if (next_ && !fadeAtExitTime_) return *next_;
    return current_;
}

void AnimatorStateMachine::Begin(int state, float duration, bool atExitTime) {
    fadeAtExitTime_ = atExitTime;
    if (duration <= 0) {
        Play(state);
        return;
    }
    // The old destination must become the source before next_ is overwritten. A switch with no
    // duration has already returned through Play, so it marks no interruption.
    if (next_) {
        current_ = *next_;
        sourceFrozen_ = true;
        interrupted_ = true;
    }
    next_ = StatePlayback{state};
    fadeElapsed_ = 0;
    fadeDuration_ = duration;
}

AnimatorStateInfo AnimatorStateMachine::Info(const StatePlayback& p) const {
    AnimatorStateInfo info;
    // Before Reset, or for a negative state, the defaults are returned: an empty name and index
    // -1.
    if (!controller_ || p.state < 0) return info;
    const StateMotion& m = motion(p.state);
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(p.state)];
    info.name = s.name;
    info.index = p.state;
    info.normalizedTime = static_cast<float>(p.time / m.length);
    info.length = m.length;
    info.speed = s.speed;
    info.loop = m.loop;
    return info;
}

}  // namespace ew
