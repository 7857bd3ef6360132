/*
 * Takes ownership of the device; null is refused because device() dereferences it unchecked.
 */
#include "platform/device/DeviceService.h"

#include <stdexcept>

namespace ew {

DeviceService::DeviceService(std::unique_ptr<Device> device) : device_(std::move(device)) {
    if (!device_) throw std::invalid_argument("DeviceService needs a device");
}

}  // namespace ew
