#pragma once
// The real device: SDL's per-user data folder, the system clock, and the system browser.
#include "platform/device/DeviceBase.h"

namespace ew {

class PlatformDevice : public DeviceBase {
public:
    // The data folder is SDL_GetPrefPath(company, product), created if missing; throws
    // std::invalid_argument for a product name that is empty or not a plain folder name, and
    // std::runtime_error when SDL cannot give the folder. The random source starts from a
    // nondeterministic seed.
    explicit PlatformDevice(const ProductInfo& product);

    bool OpenUrl(std::string url) override;
};

}  // namespace ew
