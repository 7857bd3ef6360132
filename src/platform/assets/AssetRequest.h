#pragma once
// The load of one asset by key, as returned by AssetCatalogue::LoadAsset<T>. A copyable reference
// to the load; keeping it keeps the loaded asset alive. Main thread only.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetOperation.h"

namespace ew {

template <class T>
class AssetRequest {
public:
    // An empty request: Failed, and callbacks cannot be added.
    AssetRequest() = default;
    explicit AssetRequest(std::shared_ptr<AssetOperation> operation) : op_(std::move(operation)) {}

    bool Valid() const { return op_ != nullptr; }
    const std::string& key() const { return Op().name(); }
    AssetStatus status() const { return Op().status(); }
    bool IsDone() const { return status() != AssetStatus::Pending; }
    bool Succeeded() const { return status() == AssetStatus::Succeeded; }
    const std::string& error() const { return Op().error(); }
    // The asset once Succeeded, else an empty handle.
    AssetHandle<T> result() const {
        if (!op_ || op_->status() != AssetStatus::Succeeded) return {};
        return AssetHandle<T>(std::static_pointer_cast<const T>(op_->assets().front()), op_->keys().front());
    }

    // Called with this request at the BeginFrame that completes it (a later frame than the request);
    // added to a finished request, at the next BeginFrame. Throws std::logic_error on an empty request.
    const AssetRequest& Completed(std::function<void(const AssetRequest&)> callback) const {
        if (!op_) throw std::logic_error("AssetRequest::Completed on an empty request");
        op_->AddCallback([callback = std::move(callback)](const std::shared_ptr<AssetOperation>& op) {
            callback(AssetRequest(op));
        });
        return *this;
    }

    // In a timed sequence: `AssetRequest<T> done = co_await request;` (see AssetAwaiter).
    struct Awaiter : AssetAwaiter {
        using AssetAwaiter::AssetAwaiter;
        AssetRequest await_resume() const { return AssetRequest(op_); }
    };
    Awaiter operator co_await() const { return Awaiter(op_); }

private:
    const AssetOperation& Op() const { return op_ ? *op_ : AssetOperation::Empty(); }

    std::shared_ptr<AssetOperation> op_;
};

}  // namespace ew
