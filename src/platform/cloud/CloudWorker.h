#pragma once
// A thread that runs blocking calls one after another, and hands their completions back to be run
// on the thread that calls DeliverCompleted (the main thread, once per frame).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ew {

class CloudWorker {
public:
    // A blocking call run on the worker; what it returns runs later on the main thread.
    using Job = std::function<std::function<void()>()>;

    CloudWorker();
    CloudWorker(const CloudWorker&) = delete;
    CloudWorker& operator=(const CloudWorker&) = delete;
    // Finishes the job under way, drops the ones not started and the undelivered completions.
    ~CloudWorker();

    void Post(Job job);
    // Runs the completions that are ready, oldest first; returns how many ran.
    std::size_t DeliverCompleted();
    // Jobs posted and not yet delivered.
    std::size_t Outstanding() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<std::function<void()>> completed_;
    std::size_t outstanding_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is built
};

}  // namespace ew
