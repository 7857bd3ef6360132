/*
 * Decides which server address applies and builds the analytics client around the device's data
 * folder. ChooseServer falls back to ServerSetting, and the resulting address is what
 * MakeGameAnalyticsClient expects. A malformed setting file throws and is not treated as having no
 * server.
 */
#include "services/AnalyticsSetup.h"

#include <system_error>

#include "platform/cloud/AnalyticsClient.h"
#include "platform/core/DataFile.h"
#include "platform/device/Calendar.h"
#include "platform/device/Device.h"

namespace ew {

std::string ServerSetting(const std::filesystem::path& dataDir) {
    const auto file = dataDir / kServerSettingFile;
    std::error_code error;
    // With the error_code overload a failed check does not throw; it counts as no file.
    if (!std::filesystem::exists(file, error)) return {};
    const Json setting = ParseJson(ReadDataFile(file), file.string());
    const auto server = setting.is_object() ? setting.find("server") : setting.end();
    // is_object is tested first because size and find only make sense for an object. Exactly one
    // member is allowed, so a misspelt or extra key is reported and not ignored.
    if (!setting.is_object() || setting.size() != 1 || server == setting.end() || !server->is_string())
        throw DataError(file.string() + ": expected {\"server\": \"http://host:port\"}");
    std::string url = server->get<std::string>();
    // rfind with position 0 matches only at the very start, so it is a prefix test. An empty
    // address passes.
    if (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        throw DataError(file.string() + ": the server address starts with http:// or https://");
    return url;
}

std::string ChooseServer(const std::optional<std::string>& flag, const std::filesystem::path& dataDir) {
    // A flag that is present but empty still wins: the result is then empty and the setting file
    // is not even read.
    return flag ? *flag : ServerSetting(dataDir);
}

std::unique_ptr<AnalyticsClient> MakeGameAnalyticsClient(const Device& device, const std::string& serverUrl,
                                                         std::shared_ptr<CloudInstallation> installation) {
    const std::filesystem::path dataDir = device.DataDirectory();
    // Made before the client is built, since its queue and installation files live in this folder;
    // an existing folder is fine.
    std::filesystem::create_directories(dataDir);
    AnalyticsClientOptions options;
    options.http.serverUrl = serverUrl;
    options.queueFile = dataDir / kAnalyticsQueueFile;
    options.installation =
        installation ? std::move(installation) : std::make_shared<CloudInstallation>(dataDir / kInstallationFile);
    // Ticks since the Unix epoch divided by the ticks in a millisecond: half a second after the
    // epoch gives 500. The device is captured by reference and read at each call.
    options.unixMsNow = [&device] { return (device.UtcTicks() - kUnixEpochTicks) / (kTicksPerSecond / 1000); };
    return std::make_unique<AnalyticsClient>(std::move(options));
}

}  // namespace ew
