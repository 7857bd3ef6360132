/*
 * Turns elapsed time into eased values for single tweens and whole sequences. Advance feeds time
 * to SeekTo, which reads the start values on the first seek, renders the new position and then
 * fires callbacks. Rendering a tween applies one eased progress; rendering a sequence moves its
 * children through Pass and SeekNested, which lead back into SeekTo, so sequences can nest.
 * Whether a state is alive is decided at its root: losing an object sets killed_ there, which is
 * why Alive is checked again after callbacks and child moves.
 */
#include "platform/tween/TweenState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace ew {

namespace {

// Below any start time, so the first pass also reaches a child of no length placed at 0, which a
// first time of 0 would skip.
constexpr double kBeforeTimeline = -std::numeric_limits<double>::infinity();

bool Usable(const Handle<GameObject>& object) {
    const GameObject* go = object.Get();
    return go && !go->destroyPending() && go->activeInHierarchy();
}

// Runs a copy, so that a callback may replace itself or end its tween.
void Invoke(const std::function<void()>& callback) {
    if (!callback) return;
    auto copy = callback;
    copy();
}

}  // namespace

std::shared_ptr<TweenState> TweenState::MakeTween(std::unique_ptr<Action> action, float duration,
                                                  GameObject* target) {
    std::shared_ptr<TweenState> state(new TweenState());
    state->action_ = std::move(action);
    state->duration_ = std::max(0.0f, duration);
    if (target) {
        state->target_ = target;
        state->hasTarget_ = true;
    }
    return state;
}

std::shared_ptr<TweenState> TweenState::MakeSequence() {
    std::shared_ptr<TweenState> state(new TweenState());
    state->sequence_ = true;
    // The timeline runs evenly unless asked otherwise, so that children keep their placed times.
    state->ease_ = Ease::Linear;
    return state;
}

const TweenState& TweenState::Root() const {
    const TweenState* s = this;
    while (s->parent_) s = s->parent_;
    return *s;
}

TweenState& TweenState::Root() {
    TweenState* s = this;
    while (s->parent_) s = s->parent_;
    return *s;
}

bool TweenState::Alive() const {
    return !Root().killed_;
}

// The flags tell a tween that never had an object from one whose object is gone; a handle that
// finds nothing would look the same in both cases.
bool TweenState::CanTouch() const {
    return (!hasTarget_ || Usable(target_)) && (!hasLink_ || Usable(link_));
}

bool TweenState::LinkLost() const {
    if (!CanTouch()) return true;
    return std::any_of(children_.begin(), children_.end(),
                       [](const Child& c) { return c.tween->LinkLost(); });
}

bool TweenState::Involves(const GameObject& object) const {
    if ((hasTarget_ && target_ == &object) || (hasLink_ && link_ == &object)) return true;
    return std::any_of(children_.begin(), children_.end(),
                       [&](const Child& c) { return c.tween->Involves(object); });
}

double TweenState::FullDuration() const {
    if (duration_ <= 0) return 0;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

// --- sequence building ----------------------------------------------------------------------

bool TweenState::Adopt(const std::shared_ptr<TweenState>& child, double start, bool isLastPlaced) {
    if (!sequence_ || captured_ || !Alive() || !child || child->parent_ || child->captured_ ||
        !child->Alive())
        return false;
    for (const TweenState* s = this; s; s = s->parent_)
        if (s == child.get()) return false;
    // A child ends within its sequence: endless loops run once.
    if (child->loops_ < 0) child->loops_ = 1;
    child->parent_ = this;
    start = std::max(0.0, start);
    children_.push_back({child, start});
    // Span includes delay and loops: a child placed at 2 with delay 0.5, duration 1 and 2 loops
    // stretches the sequence to at least 4.5.
    duration_ = std::max(duration_, start + child->Span());
    if (isLastPlaced) lastStart_ = start;
    return true;
}

void TweenState::AddInterval(double seconds, bool atFront) {
    if (!sequence_ || captured_ || seconds <= 0) return;
    if (atFront) {
        for (Child& c : children_) c.start += seconds;
        lastStart_ += seconds;
    }
    duration_ += seconds;
}

// --- playing --------------------------------------------------------------------------------

void TweenState::Advance(double dt) {
    if (killed_ || paused_) return;
    if (position_ < 0) {
        waited_ += dt;
        if (waited_ < delay_) return;
        // Time beyond the delay is carried over: with a delay of 0.5 and 0.58 waited, play starts
        // at position 0.08.
        SeekTo(waited_ - delay_, true);
    } else {
        SeekTo(position_ + dt, true);
    }
    if (complete_) killed_ = true;
}

void TweenState::Complete() {
    if (!Alive()) return;
    // Gives an endless tween a finite end at the close of its current loop: at position 2.5 with
    // duration 1 it gets 3 loops and so ends at 3.
    if (loops_ < 0 && duration_ > 0)
        loops_ = static_cast<int>(std::floor(std::max(position_, 0.0) / duration_)) + 1;
    SeekTo(FullDuration(), true);
    killed_ = true;
}

void TweenState::SeekTo(double position, bool callbacks) {
    position = std::clamp(position, 0.0, FullDuration());
    if (!captured_) {
        // Stays set through Rewind, so replays in later loops start from the values read here the
        // first time.
        captured_ = true;
        if (action_) {
            if (!CanTouch()) {
                Root().killed_ = true;
                return;
            }
            action_->Start(relative_);
        }
    }
    const double previous = position_;
    position_ = position;
    Render(position);
    if (!Alive()) return;
    if (callbacks && position > previous) {
        Invoke(onUpdate_);
        for (long long n = LoopsEndedBetween(previous, position); n > 0 && Alive(); --n)
            Invoke(onStepComplete_);
        if (!Alive()) return;
    }
    // Clearing the flag below the end lets onComplete_ fire again when a later forward run reaches
    // it.
    if (position < FullDuration()) {
        complete_ = false;
    } else if (!complete_) {
        complete_ = true;
        if (callbacks) Invoke(onComplete_);
    }
}

void TweenState::SeekNested(double position, bool callbacks) {
    // Inside a sequence the child's delay is part of its place on the timeline.
    if (position >= delay_) {
        SeekTo(position - delay_, callbacks);
    } else if (captured_) {
        // Moved back into its delay, a child that has started shows its start value; one that has
        // not is left untouched.
        SeekTo(0, false);
    }
}

long long TweenState::LoopsEndedBetween(double from, double to) const {
    // A tween of no length ends its one loop when it first leaves the negative start position;
    // repeated seeks to 0 count nothing.
    if (duration_ <= 0) return from < 0 && to >= 0 ? 1 : 0;
    auto ended = [&](double at) {
        if (at < 0) return 0LL;
        // At the end all loops have ended, whatever the rounding of the division says.
        if (loops_ >= 0 && at >= FullDuration()) return static_cast<long long>(loops_);
        return static_cast<long long>(std::floor(at / duration_));
    };
    return std::max(0LL, ended(to) - ended(from));
}

void TweenState::Render(double position) {
    long long loop = 0;
    double local = duration_;
    if (duration_ > 0) {
        // With duration 2 and 3 loops, position 5 gives loop 2 and local 1, while position 6 gives
        // loop 3, which is pulled back below to loop 2 at local 2.
        loop = static_cast<long long>(std::floor(position / duration_));
        local = std::clamp(position - static_cast<double>(loop) * duration_, 0.0, duration_);
        // The very end of the last loop shows that loop's end, not the start of one more.
        if (loops_ >= 0 && loop >= loops_) {
            loop = loops_ - 1;
            local = duration_;
        }
    }
    if (sequence_) {
        RenderSequence(loop, local);
        return;
    }
    if (!action_) return;
    if (!CanTouch()) {
        Root().killed_ = true;
        return;
    }
    float t = duration_ > 0 ? static_cast<float>(local / duration_) : 1.0f;
    // Reversed before easing, so a yoyo's way back retraces the same curve.
    if (Backward(loop)) t = 1 - t;
    action_->Apply(EaseValue(ease_, t));
}

void TweenState::RenderSequence(long long loop, double local) {
    if (loop < loop_) {  // sought back across loops: replay from the start
        RewindChildren();
        loop_ = 0;
    }
    // Loops skipped by a long step are played out to their end, so the children's changes and
    // callbacks in them are not lost. Rewinding before a forward loop also sets child positions
    // below 0, which makes a seek to 0 count as forward again.
    while (loop_ < loop) {
        Pass(Backward(loop_) ? 0 : duration_);
        if (!Alive()) return;
        ++loop_;
        if (!Backward(loop_)) RewindChildren();
    }
    Pass(Warp(Backward(loop) ? duration_ - local : local));
}

double TweenState::Warp(double timeline) const {
    if (ease_ == Ease::Linear || duration_ <= 0) return timeline;
    return static_cast<double>(EaseValue(ease_, static_cast<float>(timeline / duration_))) * duration_;
}

void TweenState::Pass(double to) {
    // Children whose place overlaps the stretch from the last shown time to `to` are moved there:
    // forwards in the order they were added, with callbacks; backwards in reverse, silently.
    const double from = timeline_;
    timeline_ = to;
    if (to >= from) {
        for (std::size_t i = 0; i < children_.size(); ++i) {
            const Child& c = children_[i];
            // A child from 1 to 2 is still reached by a step from 0.9 to 2.3: it is sent to 1.3
            // and clamped to its end. One that ended at or before the last shown time is left
            // alone.
            if (c.start <= to && c.start + c.tween->Span() > from) c.tween->SeekNested(to - c.start, true);
            if (!Alive()) return;
        }
    } else {
        for (std::size_t i = children_.size(); i-- > 0;) {
            const Child& c = children_[i];
            // A child lying wholly after the new time goes back to its start: with start 1 and
            // time 0.4 it is sent to 0, not -0.6.
            if (c.start < from && c.start + c.tween->Span() >= to)
                c.tween->SeekNested(std::max(0.0, to - c.start), false);
            if (!Alive()) return;
        }
    }
}

void TweenState::Rewind() {
    if (sequence_) {
        RewindChildren();
        loop_ = 0;
    } else if (captured_ && action_) {
        if (!CanTouch()) {
            Root().killed_ = true;
            return;
        }
        action_->Apply(0);
    }
    position_ = -1;
    complete_ = false;
}

void TweenState::RewindChildren() {
    // Last first, so that each child restores the state the earlier ones left it.
    for (std::size_t i = children_.size(); i-- > 0 && Alive();) children_[i].tween->Rewind();
    timeline_ = kBeforeTimeline;
}

}  // namespace ew
