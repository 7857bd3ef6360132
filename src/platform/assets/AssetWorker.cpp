/*
 * Runs file jobs on a pool of threads that share one queue. Submit queues a job, Loop takes it and
 * calls Run, and the caller asks IsDone or blocks in Wait. mutex_ guards the queue, the stop flag
 * and the job states but is not held during Run, so files are read and decoded in parallel.
 * Whoever moves a job from Queued to Running owns its outputs until it is set to Done.
 */
#include "platform/assets/AssetWorker.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>

namespace ew {

AssetWorker::AssetWorker(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

AssetWorker::~AssetWorker() {
    {
        // Set under the lock so that a worker about to sleep cannot miss the wake-up; the joins
        // then wait out the jobs being run.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void AssetWorker::Submit(std::shared_ptr<AssetLoadJob> job) {
    {
        std::lock_guard lock(mutex_);
        job->state = AssetLoadJob::State::Queued;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool AssetWorker::IsDone(const AssetLoadJob& job) const {
    std::lock_guard lock(mutex_);
    return job.state == AssetLoadJob::State::Done;
}

void AssetWorker::Wait(const std::shared_ptr<AssetLoadJob>& job) {
    std::unique_lock lock(mutex_);
    if (job->state == AssetLoadJob::State::Queued) {
        // Taken over here; the queue entry is skipped when a worker reaches it.
        job->state = AssetLoadJob::State::Running;
        // Unlocked while running, so that the workers can go on with other jobs.
        lock.unlock();
        Run(*job);
        lock.lock();
        job->state = AssetLoadJob::State::Done;
        return;
    }
    done_.wait(lock, [&] { return job->state == AssetLoadJob::State::Done; });
}

void AssetWorker::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::shared_ptr<AssetLoadJob> job = std::move(queue_.front());
        queue_.pop_front();
        // Wait may have claimed this job already; running it again would write its outputs twice.
        if (job->state != AssetLoadJob::State::Queued) continue;
        job->state = AssetLoadJob::State::Running;
        lock.unlock();
        Run(*job);
        lock.lock();
        job->state = AssetLoadJob::State::Done;
        done_.notify_all();
    }
}

void AssetWorker::Run(AssetLoadJob& job) {
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(job.path, ec)) {
            job.error = "no file at '" + job.path + "'";
            return;
        }
        std::ifstream in(job.path, std::ios::binary);
        AssetBytes bytes;
        if (in) {
            in.seekg(0, std::ios::end);
            // tellg gives -1 on failure; the max turns that into 0 rather than a huge size.
            bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
            in.seekg(0, std::ios::beg);
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        if (!in || static_cast<std::size_t>(in.gcount()) != bytes.size()) {
            job.error = "cannot read the file '" + job.path + "'";
            return;
        }
        job.decoded = job.loader->decode(std::move(bytes), job.key);
        if (!job.decoded) job.error = "the '" + job.loader->kind + "' loader produced nothing";
    } catch (const std::exception& e) {
        job.error = e.what();
    } catch (...) {
        job.error = "the '" + job.loader->kind + "' loader failed";
    }
}

}  // namespace ew
