#pragma once
// Reads and decodes asset files on background threads. It sees only its jobs (a path and a pure
// decode function), never the World; the main thread collects the results.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/AssetLoader.h"

namespace ew {

// One file to read and decode. The outputs are written by whoever runs the job and may be read once
// the worker reports it done.
struct AssetLoadJob {
    enum class State { Queued, Running, Done };
    State state = State::Queued;  // guarded by the worker's mutex
    std::string key;
    std::string path;
    std::shared_ptr<const AssetLoader> loader;
    std::shared_ptr<void> decoded;  // set on success
    std::string error;              // set on failure
};

class AssetWorker {
public:
    // threads may be 0: jobs then run only when the main thread waits for them.
    explicit AssetWorker(int threads);
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;
    // Jobs still queued are dropped; running ones finish first.
    ~AssetWorker();

    int threadCount() const { return static_cast<int>(threads_.size()); }
    void Submit(std::shared_ptr<AssetLoadJob> job);
    bool IsDone(const AssetLoadJob& job) const;
    // Returns when the job is done, running it on the calling thread if no worker has taken it yet.
    void Wait(const std::shared_ptr<AssetLoadJob>& job);

    // Reads the file and decodes it into the job's outputs; never throws.
    static void Run(AssetLoadJob& job);

private:
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;                     // a job was queued, or stopping
    std::condition_variable done_;                     // a job finished
    std::deque<std::shared_ptr<AssetLoadJob>> queue_;  // may hold jobs the main thread has taken over
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace ew
