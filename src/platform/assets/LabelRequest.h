#pragma once
// The load of every asset carrying a label, as returned by AssetCatalogue::LoadAssetsByLabel<T>.
// It succeeds when all of them load; its error names each one that did not. A copyable reference to
// the load; keeping it keeps the loaded assets alive. Main thread only.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetOperation.h"

namespace ew {

template <class T>
class LabelRequest {
public:
    // An empty request: Failed, and callbacks cannot be added.
    LabelRequest() = default;
    explicit LabelRequest(std::shared_ptr<AssetOperation> operation) : op_(std::move(operation)) {}

    bool Valid() const { return op_ != nullptr; }
    const std::string& label() const { return Op().name(); }
    AssetStatus status() const { return Op().status(); }
    bool IsDone() const { return status() != AssetStatus::Pending; }
    bool Succeeded() const { return status() == AssetStatus::Succeeded; }
    const std::string& error() const { return Op().error(); }
    // The assets in manifest order once Succeeded, else empty.
    std::vector<AssetHandle<T>> result() const {
        std::vector<AssetHandle<T>> out;
        if (!op_ || op_->status() != AssetStatus::Succeeded) return out;
        out.reserve(op_->assets().size());
        for (std::size_t i = 0; i < op_->assets().size(); ++i)
            out.emplace_back(std::static_pointer_cast<const T>(op_->assets()[i]), op_->keys()[i]);
        return out;
    }

    // Called with this request at the BeginFrame that completes it (a later frame than the request);
    // added to a finished request, at the next BeginFrame. Throws std::logic_error on an empty request.
    const LabelRequest& Completed(std::function<void(const LabelRequest&)> callback) const {
        if (!op_) throw std::logic_error("LabelRequest::Completed on an empty request");
        op_->AddCallback([callback = std::move(callback)](const std::shared_ptr<AssetOperation>& op) {
            callback(LabelRequest(op));
        });
        return *this;
    }

    // In a timed sequence: `LabelRequest<T> done = co_await request;` (see AssetAwaiter).
    struct Awaiter : AssetAwaiter {
        using AssetAwaiter::AssetAwaiter;
        LabelRequest await_resume() const { return LabelRequest(op_); }
    };
    Awaiter operator co_await() const { return Awaiter(op_); }

private:
    const AssetOperation& Op() const { return op_ ? *op_ : AssetOperation::Empty(); }

    std::shared_ptr<AssetOperation> op_;
};

}  // namespace ew
