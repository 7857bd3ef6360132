#pragma once
// A counted reference to a loaded asset. While any handle (or the request that produced it) holds
// an asset, AssetCatalogue::ReleaseUnusedAssets keeps it. Loaded assets are shared: read only.
#include <memory>
#include <string>

namespace ew {

template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    AssetHandle(std::shared_ptr<const T> asset, std::string key)
        : asset_(std::move(asset)), key_(std::move(key)) {}

    const T* Get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    // Shares the asset, for a holder that keeps it loaded on its own (a picture on a UI image).
    const std::shared_ptr<const T>& shared() const { return asset_; }
    const std::string& key() const { return key_; }
    void Reset() {
        asset_.reset();
        key_.clear();
    }

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a.asset_ == b.asset_; }

private:
    std::shared_ptr<const T> asset_;
    std::string key_;
};

}  // namespace ew
