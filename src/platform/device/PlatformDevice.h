#pragma once
// The real device: SDL's per-user data folder, the system clock, and the system browser.
#include <memory>

#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/device/ProductInfo.h"

namespace ew {

class PlatformDevice : public Device {
public:
    // The data folder is SDL_GetPrefPath(company, product), created if missing; throws
    // std::invalid_argument for a product name that is empty or not a plain folder name, and
    // std::runtime_error when SDL cannot give the folder. The random source starts from a
    // nondeterministic seed.
    explicit PlatformDevice(ProductInfo product);

    std::filesystem::path DataDirectory() const override { return dataDirectory_; }
    const std::string& CompanyName() const override { return product_.companyName; }
    const std::string& ProductName() const override { return product_.productName; }
    const std::string& VersionText() const override { return product_.versionText; }
    int LocalDate() const override { return clock_->LocalDate(); }
    std::int64_t UtcTicks() const override { return clock_->UtcTicks(); }
    RandomSource& Random() override { return random_; }
    bool OpenUrl(std::string url) override;

    // Replaces the system clock; throws std::invalid_argument for null.
    void SetClock(std::unique_ptr<Clock> clock);

private:
    ProductInfo product_;
    std::filesystem::path dataDirectory_;
    std::unique_ptr<Clock> clock_;
    RandomSource random_;
};

}  // namespace ew
