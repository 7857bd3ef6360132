#include "platform/cloud/CloudInstallation.h"

#include <nlohmann/json.hpp>

#include "platform/cloud/DurableFile.h"

namespace ew {

// The key file and the server's answer to registering alike: {"installationId", "token"}.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CloudCredentials, installationId, token)

namespace {

// Credentials from text, or none when it is not JSON or lacks either string.
std::optional<CloudCredentials> ReadCredentials(const std::string& text) {
    try {
        return nlohmann::json::parse(text).get<CloudCredentials>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

CloudInstallation::CloudInstallation(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) credentials_ = ReadCredentials(ReadFileIfAny(file_));
}

std::optional<CloudCredentials> CloudInstallation::Known() const {
    std::lock_guard lock(mutex_);
    return credentials_;
}

std::optional<CloudCredentials> CloudInstallation::Get(CloudHttp& http, std::string* error) {
    std::lock_guard lock(mutex_);
    if (credentials_) return credentials_;
    return RegisterLocked(http, error);
}

std::optional<CloudCredentials> CloudInstallation::Renew(CloudHttp& http, std::string* error) {
    std::lock_guard lock(mutex_);
    return RegisterLocked(http, error);
}

std::optional<CloudCredentials> CloudInstallation::RegisterLocked(CloudHttp& http, std::string* error) {
    const CloudReply reply = http.Send("POST", "/installations", "{}", nullptr);
    if (!reply.Ok()) {
        *error =
            reply.status == 0 ? reply.body : "registering refused (" + std::to_string(reply.status) + ")";
        return std::nullopt;
    }
    const auto credentials = ReadCredentials(reply.body);
    if (!credentials) {
        *error = "registering: malformed answer";
        return std::nullopt;
    }
    if (!file_.empty()) {
        try {
            ReplaceFileDurably(file_, nlohmann::json(*credentials).dump());
        } catch (const std::exception& e) {
            // Records made now would belong to a key the next start cannot present.
            *error = std::string("cannot keep the installation key: ") + e.what();
            return std::nullopt;
        }
    }
    credentials_ = credentials;
    return credentials_;
}

}  // namespace ew
