#pragma once
// The device of a headless run: a given data folder, and OpenUrl only records the addresses it
// accepts, launching nothing, so scripted runs and tests can check them.
#include <memory>
#include <vector>

#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/device/ProductInfo.h"

namespace ew {

class HeadlessDevice : public Device {
public:
    // Creates dataDirectory if missing (throws std::filesystem::filesystem_error when it cannot,
    // std::invalid_argument when it is empty). The clock is the system clock until SetClock; the
    // random source starts from seed 0, so runs repeat.
    HeadlessDevice(ProductInfo product, std::filesystem::path dataDirectory);

    std::filesystem::path DataDirectory() const override { return dataDirectory_; }
    const std::string& CompanyName() const override { return product_.companyName; }
    const std::string& ProductName() const override { return product_.productName; }
    const std::string& VersionText() const override { return product_.versionText; }
    int LocalDate() const override { return clock_->LocalDate(); }
    std::int64_t UtcTicks() const override { return clock_->UtcTicks(); }
    RandomSource& Random() override { return random_; }
    // Records the URL and returns true when IsWebUrl accepts it; refused ones are not recorded.
    bool OpenUrl(std::string url) override;

    // Replaces the clock; throws std::invalid_argument for null.
    void SetClock(std::unique_ptr<Clock> clock);
    // Every accepted URL, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

private:
    ProductInfo product_;
    std::filesystem::path dataDirectory_;
    std::unique_ptr<Clock> clock_;
    RandomSource random_;
    std::vector<std::string> openedUrls_;
};

}  // namespace ew
