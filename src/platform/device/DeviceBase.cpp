/*
 * Sets up the state concrete devices share, with the system clock in place from the start.
 */
#include "platform/device/DeviceBase.h"

#include <stdexcept>

#include "platform/device/SystemClock.h"

namespace ew {

DeviceBase::DeviceBase(ProductInfo product, std::filesystem::path dataDirectory, std::uint32_t seed)
    : product_(std::move(product)),
      dataDirectory_(std::move(dataDirectory)),
      clock_(std::make_unique<SystemClock>()),
      random_(seed) {}

void DeviceBase::SetClock(std::unique_ptr<Clock> clock) {
    // The date and tick getters dereference the clock unchecked.
    if (!clock) throw std::invalid_argument("SetClock needs a clock");
    clock_ = std::move(clock);
}

}  // namespace ew
