#include "platform/device/HeadlessDevice.h"

#include <stdexcept>

#include "platform/device/SystemClock.h"
#include "platform/device/WebUrl.h"

namespace ew {

namespace {

std::filesystem::path CreatedFolder(std::filesystem::path folder) {
    if (folder.empty()) throw std::invalid_argument("HeadlessDevice needs a data folder");
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

HeadlessDevice::HeadlessDevice(ProductInfo product, std::filesystem::path dataDirectory)
    : product_(std::move(product)),
      dataDirectory_(CreatedFolder(std::move(dataDirectory))),
      clock_(std::make_unique<SystemClock>()) {}

bool HeadlessDevice::OpenUrl(std::string url) {
    if (!IsWebUrl(url)) return false;
    openedUrls_.push_back(std::move(url));
    return true;
}

void HeadlessDevice::SetClock(std::unique_ptr<Clock> clock) {
    if (!clock) throw std::invalid_argument("HeadlessDevice::SetClock needs a clock");
    clock_ = std::move(clock);
}

}  // namespace ew
