#pragma once
// The names and version the app reads from its project settings file.
#include <string>

namespace ew {

struct ProductInfo {
    std::string companyName;
    std::string productName;
    std::string versionText;
};

}  // namespace ew
