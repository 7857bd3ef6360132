#pragma once
// This device's installation key at the game's server: an id and a secret token, issued once by
// the server and kept in a file of the device's data folder (readable by the owner only). Shared by
// the record store client and the analytics client, which call it from their worker threads.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cloud/CloudHttp.h"

namespace ew {

class CloudInstallation {
public:
    // file: where the key is kept; empty keeps it in memory only (tests). A file that cannot be
    // read as a key is ignored and replaced at the next registration.
    explicit CloudInstallation(std::filesystem::path file);

    // The key, registering this device at the server first when it has none; on failure the reason
    // in *error.
    std::optional<CloudCredentials> Get(CloudHttp& http, std::string* error);
    // Registers anew even when a key is known (the server refused the old one).
    std::optional<CloudCredentials> Renew(CloudHttp& http, std::string* error);
    std::optional<CloudCredentials> Known() const;

private:
    std::optional<CloudCredentials> RegisterLocked(CloudHttp& http, std::string* error);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::optional<CloudCredentials> credentials_;
};

}  // namespace ew
