#pragma once
// Where the game's analytics events go. The server is the one given on the command line, else the
// one named in the data folder's server.json ({"server": "http://host:port"}), else none. Either
// way each event waits in the data folder's queue file until a server confirmed it, so a game
// that has no server yet, or whose server is down, keeps its events for a later run.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ew {

class AnalyticsClient;
class CloudInstallation;
class Device;

inline constexpr const char* kServerSettingFile = "server.json";
inline constexpr const char* kAnalyticsQueueFile = "analytics-queue.jsonl";
inline constexpr const char* kInstallationFile = "installation.json";

// The server address in the data folder's setting; empty when there is no such file. Throws
// DataError naming the file when it is not {"server": "http://..."} or {"server": ""}.
std::string ServerSetting(const std::filesystem::path& dataDir);
// The flag wins over the setting.
std::string ChooseServer(const std::optional<std::string>& flag, const std::filesystem::path& dataDir);

// The client over the device's data folder (its queue and installation files), stamping each event
// with the device's clock (a headless run's fixed one too); an empty address queues only. The
// device must outlive the client. The installation key is the given one (shared with the game's other
// clients), else its file in the data folder.
std::unique_ptr<AnalyticsClient> MakeGameAnalyticsClient(const Device& device, const std::string& serverUrl,
                                                         std::shared_ptr<CloudInstallation> installation = {});

}  // namespace ew
