/*
 * Prepares the data folder before the base class is built, and keeps a list of accepted addresses
 * in place of opening them.
 */
#include "platform/device/HeadlessDevice.h"

#include <stdexcept>

#include "platform/device/WebUrl.h"

namespace ew {

namespace {

// Runs inside the base initialiser, so a failure here means no device is constructed.
std::filesystem::path CreatedFolder(std::filesystem::path folder) {
    if (folder.empty()) throw std::invalid_argument("HeadlessDevice needs a data folder");
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

HeadlessDevice::HeadlessDevice(ProductInfo product, std::filesystem::path dataDirectory)
    : DeviceBase(std::move(product), CreatedFolder(std::move(dataDirectory)), 0) {}

bool HeadlessDevice::OpenUrl(std::string url) {
    if (!IsWebUrl(url)) return false;
    openedUrls_.push_back(std::move(url));
    return true;
}

}  // namespace ew
