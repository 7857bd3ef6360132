/*
 * Drives suspended coroutines, each started task with a SequenceState shared by the chain of tasks
 * it awaits. A wait stores itself there through await_suspend, and Arm fixes when it ends;
 * ResumeFrame and ResumeFixedStep test it with Ready, and Resume runs the innermost coroutine on
 * to its next wait. Stopping destroys a suspended sequence at once but only marks one whose code
 * is executing. Compact erases ended entries only while no pass or resume is active, so indexes
 * survive reentrant calls.
 */
#include "platform/core/SequenceScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/core/Component.h"

namespace ew {

namespace detail {
void WaitAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    SequenceState* state = h.promise().state;
    assert(state && "a Task must be started with StartSequence before it can wait");
    state->wait = std::move(wait);
    state->scheduler->Arm(state->wait);
}
}  // namespace detail

using Kind = SequenceWait::Kind;

detail::WaitAwaiter Seconds(double seconds) { return {{Kind::ScaledTime, seconds, 0, {}}}; }
detail::WaitAwaiter RealSeconds(double seconds) { return {{Kind::RealTime, seconds, 0, {}}}; }
detail::WaitAwaiter NextFrame() { return {{Kind::Frame, 0, 0, {}}}; }
detail::WaitAwaiter NextFixedStep() { return {{Kind::FixedStep, 0, 0, {}}}; }
detail::WaitAwaiter UntilCondition(std::function<bool()> condition) {
    return {{Kind::Condition, 0, 0, std::move(condition)}};
}

SequenceScheduler::~SequenceScheduler() { StopAll(); }

void SequenceScheduler::Arm(SequenceWait& wait) const {
    switch (wait.kind) {
        // The wait arrives holding a duration and leaves holding a moment on its own clock:
        // Seconds(2) armed at time 10 gives 12. Arming the same wait twice would add the clock
        // twice.
        case Kind::ScaledTime: wait.until += time_.time(); break;
        case Kind::RealTime: wait.until += time_.unscaledTime(); break;
        default: break;
    }
    wait.afterCount = wait.kind == Kind::FixedStep ? time_.fixedStepCount() : time_.frameCount();
}

bool SequenceScheduler::Ready(const SequenceWait& wait, bool fixedPhase) const {
    if (fixedPhase) return wait.kind == Kind::FixedStep && time_.fixedStepCount() > wait.afterCount;
    // The count must have moved on since Arm, so even Seconds(0) begun in frame 7 resumes in frame
    // 8 at the earliest, and a condition is not called before then.
    if (wait.kind == Kind::FixedStep || time_.frameCount() <= wait.afterCount) return false;
    switch (wait.kind) {
        case Kind::ScaledTime: return time_.time() >= wait.until;
        case Kind::RealTime: return time_.unscaledTime() >= wait.until;
        case Kind::Condition: return wait.condition();
        default: return true;
    }
}

void SequenceScheduler::Start(Component& owner, Task task) {
    if (!task.Valid()) return;
    auto state = std::make_unique<SequenceState>();
    state->scheduler = this;
    state->leaf = task.handle();
    // Must be set before Resume, because the first wait reads it. The state lives on the heap, so
    // this pointer stays good when entries_ grows and moves its entries.
    task.handle().promise().state = state.get();
    entries_.push_back(Entry{std::move(task), Handle<Component>(&owner), &owner, std::move(state)});
    Resume(entries_.size() - 1);
}

void SequenceScheduler::Resume(std::size_t index) {
    entries_[index].running = true;
    entries_[index].state->wait = {};
    std::coroutine_handle<> leaf = entries_[index].state->leaf;
    ++iterating_;
    leaf.resume();
    --iterating_;
    Entry& entry = entries_[index];  // the vector may have grown meanwhile
    entry.running = false;
    auto& promise = entry.task.handle().promise();
    // An exception in an awaited task is rethrown into its awaiter, so only one that escapes the
    // started task is found here. It is reported before Finish destroys the promise that holds it.
    if (entry.state->done && promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            onError_(std::string("sequence ended by an exception: ") + e.what());
        } catch (...) {
            onError_("sequence ended by an exception");
        }
    }
    if (entry.state->done || entry.cancelled) Finish(entry);
}

void SequenceScheduler::Finish(Entry& entry) {
    // Destroys the coroutine frame with its locals, which is why callers first make sure that it
    // is not executing.
    entry.task = Task();
    entry.cancelled = true;
    entry.ownerKey = nullptr;
}

void SequenceScheduler::StopOwnedBy(const Component& owner) {
    for (Entry& e : entries_) {
        if (e.ownerKey != &owner) continue;
        if (e.running) {
            e.cancelled = true;  // ends when it next waits; its frame is still executing
        } else {
            Finish(e);
        }
    }
    Compact();
}

void SequenceScheduler::StopAll() {
    for (Entry& e : entries_) {
        if (e.running) {
            e.cancelled = true;
        } else {
            Finish(e);
        }
    }
    Compact();
}

void SequenceScheduler::ResumeFrame() {
    // Sequences started during this pass are not resumed in it: their waits began this frame.
    ++iterating_;  // an Until condition may stop sequences: no compacting under this loop
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || e.running) continue;
        if (!e.owner) {
            Finish(e);
            continue;
        }
        if (Ready(e.state->wait, false)) Resume(i);
    }
    --iterating_;
    Compact();
}

void SequenceScheduler::ResumeFixedStep() {
    ++iterating_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // Other kinds of wait are passed over before the owner check; ResumeFrame drops their
        // entries if the owner is gone.
        if (e.cancelled || e.running || e.state->wait.kind != Kind::FixedStep) continue;
        if (!e.owner) {
            Finish(e);
            continue;
        }
        if (Ready(e.state->wait, true)) Resume(i);
    }
    --iterating_;
    Compact();
}

void SequenceScheduler::Compact() {
    if (iterating_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled && !e.running; });
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

}  // namespace ew
