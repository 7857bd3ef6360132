#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Task Door::Open() {
//       co_await Seconds(1.0f);    // scaled game time: frozen while the time scale is 0
//       PlayCreak();
//       co_await Until([this] { return IsOpen(); });
//       co_await assets.LoadAsset<Prefab>("Props/Hinge");  // resumes in the frame the load completes
//   }
//   StartSequence(Open());
//
// A Task does nothing until it is started on a component (or awaited by a running Task).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ew {

class SequenceScheduler;

// What the innermost coroutine of a running sequence waits for.
struct SequenceWait {
    enum class Kind { None, ScaledTime, RealTime, Frame, FixedStep, Condition };
    Kind kind = Kind::None;
    double until = 0;                  // ScaledTime, RealTime: the moment to resume
    std::uint64_t afterCount = 0;      // frame or fixed step count at which the wait began
    std::function<bool()> condition;   // Condition
};

// Shared by all coroutines of one running sequence (the started Task and those it awaits).
struct SequenceState {
    SequenceScheduler* scheduler = nullptr;
    std::coroutine_handle<> leaf;  // the coroutine to resume next
    SequenceWait wait;
    bool done = false;
};

class Task {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        std::coroutine_handle<> parent;  // the Task that awaits this one, if any
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    promise_type& p = h.promise();
                    if (p.parent) {
                        p.state->leaf = p.parent;
                        return p.parent;
                    }
                    p.state->done = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }

    // Awaiting a Task runs it as part of the awaiting sequence; the awaiter resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().parent = parent;
            child.promise().state->leaf = child;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

private:
    explicit Task(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Suspends the awaiting coroutine with the given wait; the scheduler resumes it when it is over.
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (at least until the next frame).
detail::WaitAwaiter Seconds(double seconds);
// Waits this many seconds of real time, whatever the time scale.
detail::WaitAwaiter RealSeconds(double seconds);
// Waits until the next frame's sequence phase.
detail::WaitAwaiter NextFrame();
// Waits until just after the next fixed step's FixedUpdate.
detail::WaitAwaiter NextFixedStep();
// Waits until the condition holds; it is checked once per frame, from the next frame on.
detail::WaitAwaiter UntilCondition(std::function<bool()> condition);
// GCC 12 copies a lambda temporary of a co_await expression bit for bit and destroys both copies,
// so a temporary lambda here may capture only what needs no destructor (references, pointers,
// numbers). Name a lambda that captures more first: `auto done = [h] {...}; co_await Until(done);`
template <class F>
detail::WaitAwaiter Until(F&& condition) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "a temporary condition must capture only references, pointers or plain values");
    return UntilCondition(std::function<bool()>(std::forward<F>(condition)));
}

}  // namespace ew
