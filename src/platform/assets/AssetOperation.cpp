/*
 * Keeps a load's callbacks until it is done and lets a timed sequence wait for it. AddCallback and
 * LogFailureOnce check the life token before they use the raw catalogue pointer.
 */
#include "platform/assets/AssetOperation.h"

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"

namespace ew {

const AssetOperation& AssetOperation::Empty() {
    static const AssetOperation kEmpty = [] {
        AssetOperation op;
        op.status_ = AssetStatus::Failed;
        op.error_ = "empty asset request";
        return op;
    }();
    return kEmpty;
}

void AssetOperation::AddCallback(Callback callback) {
    if (!callback || catalogueLife_.expired()) return;
    if (status_ == AssetStatus::Pending) {
        callbacks_.push_back(std::move(callback));
    } else {
        // Handed over with a shared reference instead of being called, so AddCallback itself never
        // runs the caller's code.
        catalogue_->DeferCallback(shared_from_this(), std::move(callback));
    }
}

void AssetOperation::LogFailureOnce() {
    if (status_ != AssetStatus::Failed || failureLogged_ || catalogueLife_.expired()) return;
    failureLogged_ = true;
    catalogue_->world_.Log("asset request '" + name_ + "' failed: " + error_);
}

bool AssetAwaiter::await_ready() {
    if (!op_) return true;
    op_->awaited_ = true;
    if (!op_->IsDone()) return false;
    op_->LogFailureOnce();
    return true;
}

// Runs only after await_ready has returned false, which rules out a null op_, so the condition can
// dereference it unchecked.
void AssetAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    // Polled in the sequence phase; the condition holds its own reference, so the load outlives the
    // request object the sequence awaited.
    detail::WaitAwaiter wait = UntilCondition([op = op_] { return op->IsDone(); });
    wait.await_suspend(h);
}

}  // namespace ew
