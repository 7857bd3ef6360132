#pragma once
// Runs the timed sequences of all components and resumes each when its wait is over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"

namespace ew {

class Component;

class SequenceScheduler {
public:
    using ErrorSink = std::function<void(const std::string&)>;
    SequenceScheduler(const Time& time, ErrorSink onError) : time_(time), onError_(std::move(onError)) {}
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // Runs the task at once up to its first wait; it then belongs to owner.
    void Start(Component& owner, Task task);
    // Ends every sequence owned by owner (safe from inside one of them: that one ends at its next wait).
    void StopOwnedBy(const Component& owner);
    void StopAll();

    // Resumes the sequences whose time, frame or condition wait is over (the frame's sequence phase).
    void ResumeFrame();
    // Resumes the sequences that wait for the fixed step that has just run.
    void ResumeFixedStep();

    std::size_t RunningCount() const;

    // Fills in the absolute moment of a wait that is about to begin.
    void Arm(SequenceWait& wait) const;

private:
    struct Entry {
        Task task;
        Handle<Component> owner;
        const Component* ownerKey = nullptr;
        std::unique_ptr<SequenceState> state;
        bool running = false;
        bool cancelled = false;
    };
    bool Ready(const SequenceWait& wait, bool fixedPhase) const;
    void Resume(std::size_t index);
    void Finish(Entry& entry);
    void Compact();

    const Time& time_;
    ErrorSink onError_;
    std::vector<Entry> entries_;
    int iterating_ = 0;
};

}  // namespace ew
