#include "platform/cloud/CloudInstallation.h"

#include <nlohmann/json.hpp>

#include "platform/cloud/DurableFile.h"

namespace ew {

CloudInstallation::CloudInstallation(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    const auto json = nlohmann::json::parse(ReadFileIfAny(file_), nullptr, false);
    if (json.is_object() && json.contains("installationId") && json["installationId"].is_string() &&
        json.contains("token") && json["token"].is_string())
        credentials_ =
            CloudCredentials{json["installationId"].get<std::string>(), json["token"].get<std::string>()};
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
    const auto json = nlohmann::json::parse(reply.body, nullptr, false);
    if (!json.is_object() || !json.contains("installationId") || !json["installationId"].is_string() ||
        !json.contains("token") || !json["token"].is_string()) {
        *error = "registering: malformed answer";
        return std::nullopt;
    }
    CloudCredentials credentials{json["installationId"].get<std::string>(), json["token"].get<std::string>()};
    if (!file_.empty()) {
        try {
            ReplaceFileDurably(file_, nlohmann::json{{"installationId", credentials.installationId},
                                                     {"token", credentials.token}}
                                          .dump());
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
