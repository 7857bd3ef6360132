#include "platform/assets/AssetOperation.h"

#include "platform/assets/AssetCatalogue.h"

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
        catalogue_->DeferCallback(shared_from_this(), std::move(callback));
    }
}

}  // namespace ew
