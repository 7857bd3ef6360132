#pragma once
// The shared state behind AssetRequest and LabelRequest: one asynchronous load of one or more
// assets. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

private:
    friend class AssetCatalogue;

    std::string name_;
    AssetStatus status_ = AssetStatus::Pending;
    std::string error_;
    std::vector<std::string> keys_;
    std::vector<std::shared_ptr<void>> assets_;
    std::vector<Callback> callbacks_;
    AssetCatalogue* catalogue_ = nullptr;
    std::weak_ptr<const char> catalogueLife_;  // expires with the catalogue
};

}  // namespace ew
