/*
 * Gets the data folder from SDL after checking the product's names, and hands only accepted web
 * addresses to the system browser.
 */
#include "platform/device/PlatformDevice.h"

#include <SDL.h>

#include <random>
#include <stdexcept>

#include "platform/device/WebUrl.h"

namespace ew {

namespace {

// The names become folder names: no separators, no control characters, no "." or "..".
void CheckFolderName(const std::string& name, const char* what, bool mayBeEmpty) {
    // Only the company name may be empty, as the callers' flags decide.
    bool plain = name != "." && name != ".." && (mayBeEmpty || !name.empty());
    // The cast matters where char is signed: bytes of 0x80 and above would be negative and count
    // as control characters.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) plain = false;
    if (!plain)
        throw std::invalid_argument(std::string("the ") + what + " \"" + name +
                                    "\" is not a plain folder name");
}

std::filesystem::path PrefPath(const ProductInfo& product) {
    CheckFolderName(product.companyName, "company name", true);
    CheckFolderName(product.productName, "product name", false);
    char* path = SDL_GetPrefPath(product.companyName.c_str(), product.productName.c_str());
    if (path == nullptr) {
        throw std::runtime_error("cannot get the data folder for \"" + product.companyName + "\"/\"" +
                                 product.productName + "\": " + SDL_GetError());
    }
    // SDL allocated the string, so it is copied before SDL_free releases it.
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace

PlatformDevice::PlatformDevice(const ProductInfo& product)
    : DeviceBase(product, PrefPath(product), std::random_device{}()) {}

bool PlatformDevice::OpenUrl(std::string url) {
    // SDL_OpenURL returns 0 on success and is not called for a refused address.
    return IsWebUrl(url) && SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace ew
