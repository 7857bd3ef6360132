#pragma once
// The shared state behind AssetRequest and LabelRequest: one asynchronous load of one or more
// assets. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Task.h"

namespace ew {

class AssetCatalogue;

enum class AssetStatus { Pending, Succeeded, Failed };

class AssetOperation : public std::enable_shared_from_this<AssetOperation> {
public:
    using Callback = std::function<void(const std::shared_ptr<AssetOperation>&)>;

    // What an empty request reads: Failed, with an error saying so.
    static const AssetOperation& Empty();

    // The key or label that was requested.
    const std::string& name() const { return name_; }
    AssetStatus status() const { return status_; }
    bool IsDone() const { return status_ != AssetStatus::Pending; }
    // Empty unless Failed.
    const std::string& error() const { return error_; }
    // The loaded assets in request order (label loads: manifest order); empty unless Succeeded.
    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<std::shared_ptr<void>>& assets() const { return assets_; }

    // Runs the callback at the BeginFrame that completes the load, or, when it is already done, at
    // the next BeginFrame. Dropped if the catalogue is destroyed first.
    void AddCallback(Callback callback);

    // Once Failed, writes one log line naming the key or label and the reason; later calls write
    // nothing, so a request awaited by several sequences is logged once.
    void LogFailureOnce();

private:
    friend class AssetCatalogue;
    friend class AssetAwaiter;

    std::string name_;
    AssetStatus status_ = AssetStatus::Pending;
    std::string error_;
    std::vector<std::string> keys_;
    std::vector<std::shared_ptr<void>> assets_;
    std::vector<Callback> callbacks_;
    bool awaited_ = false;  // a sequence waits for it: its failure is logged when it completes
    bool failureLogged_ = false;
    AssetCatalogue* catalogue_ = nullptr;
    std::weak_ptr<const char> catalogueLife_;  // expires with the catalogue
};

// What `co_await request` waits with (AssetRequest, LabelRequest): the sequence resumes in the
// frame that completes the load, succeeded or failed, as the frame's sequence phase runs after the
// catalogue's BeginFrame. A request already done does not suspend. A failed one is logged once
// (LogFailureOnce), when it completes, whether or not its sequence is still running then. An empty
// request does not suspend either and reads as Failed.
class AssetAwaiter {
public:
    explicit AssetAwaiter(std::shared_ptr<AssetOperation> operation) : op_(std::move(operation)) {}
    bool await_ready();
    void await_suspend(std::coroutine_handle<Task::promise_type> h);

protected:
    std::shared_ptr<AssetOperation> op_;
};

}  // namespace ew
