#pragma once
// What every concrete device shares: the product's names, a data folder, a replaceable clock
// (the system clock until SetClock) and a random source. Subclasses say how a web page opens.
#include <memory>

#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/device/ProductInfo.h"

namespace ew {

class DeviceBase : public Device {
public:
    std::filesystem::path DataDirectory() const override { return dataDirectory_; }
    const std::string& CompanyName() const override { return product_.companyName; }
    const std::string& ProductName() const override { return product_.productName; }
    const std::string& VersionText() const override { return product_.versionText; }
    int LocalDate() const override { return clock_->LocalDate(); }
    std::int64_t UtcTicks() const override { return clock_->UtcTicks(); }
    RandomSource& Random() override { return random_; }
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }

    // Replaces the clock; throws std::invalid_argument for null.
    void SetClock(std::unique_ptr<Clock> clock);

protected:
    DeviceBase(ProductInfo product, std::filesystem::path dataDirectory, std::uint32_t seed);
    const ProductInfo& product() const { return product_; }

private:
    ProductInfo product_;
    std::filesystem::path dataDirectory_;
    std::unique_ptr<Clock> clock_;
    RandomSource random_;
    bool quitRequested_ = false;
};

}  // namespace ew
