/*
 * Moves work through two queues under one mutex: Post fills jobs_, the thread runs each job and
 * puts its completion in completed_, and DeliverCompleted runs those on its caller's thread. With
 * a single thread, completions keep the order of posting.
 */
#include "platform/cloud/CloudWorker.h"

namespace ew {

CloudWorker::CloudWorker() : thread_([this] { Run(); }) {}

CloudWorker::~CloudWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CloudWorker::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++outstanding_;
    }
    wake_.notify_all();
}

std::size_t CloudWorker::DeliverCompleted() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // Takes only what is ready now; completions that arrive during the loop wait for the next
        // call.
        ready.swap(completed_);
    }
    // Completions run outside the lock: they may post the next call.
    for (auto& completion : ready) {
        if (completion) completion();
        std::lock_guard lock(mutex_);
        --outstanding_;
    }
    return ready.size();
}

std::size_t CloudWorker::Outstanding() const {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

void CloudWorker::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue, so stopping drops the jobs still waiting.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so a slow call does not hold up Post or DeliverCompleted.
        auto completion = job();
        std::lock_guard lock(mutex_);
        completed_.push_back(std::move(completion));
    }
}

}  // namespace ew
