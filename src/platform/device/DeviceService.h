#pragma once
// Makes the device reachable from game code as world.GetSystem<DeviceService>()->device(). A
// wrapper of one fixed type, because GetSystem finds a system by its exact type: the game asks
// for the same type whichever Device implementation the app chose.
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/device/Device.h"

namespace ew {

class DeviceService : public EngineSystem {
public:
    // Throws std::invalid_argument for null.
    explicit DeviceService(std::unique_ptr<Device> device);

    Device& device() const { return *device_; }

private:
    std::unique_ptr<Device> device_;
};

}  // namespace ew
