#pragma once
// The device of a headless run: a given data folder, and OpenUrl only records the addresses it
// accepts, launching nothing, so scripted runs and tests can check them.
#include <vector>

#include "platform/device/DeviceBase.h"

namespace ew {

class HeadlessDevice : public DeviceBase {
public:
    // Creates dataDirectory if missing (throws std::filesystem::filesystem_error when it cannot,
    // std::invalid_argument when it is empty). The random source starts from seed 0, so runs repeat.
    HeadlessDevice(ProductInfo product, std::filesystem::path dataDirectory);

    // Records the URL and returns true when IsWebUrl accepts it; refused ones are not recorded.
    bool OpenUrl(std::string url) override;
    // Every accepted URL, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

private:
    std::vector<std::string> openedUrls_;
};

}  // namespace ew
