/*
 * Splits one server address between two clients: the realtime client gets only its host, with the
 * relay's own port, and the record store client gets the whole address.
 */
#include "app/OnlineClients.h"

#include <utility>

#include "platform/cloud/CloudInstallation.h"
#include "platform/cloud/RecordStoreClient.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"

namespace ew {

std::string ServerHost(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const std::string rest = url.substr(scheme + 3);
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    const auto at = authority.rfind('@');
    const std::string hostPort = at == std::string::npos ? authority : authority.substr(at + 1);
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        return close == std::string::npos ? std::string() : hostPort.substr(1, close - 1);
    }
    return hostPort.substr(0, hostPort.find(':'));
}

void AddOnlineClients(World& world, OnlineOptions options) {
    NetClientOptions net;
    net.host = ServerHost(options.server);
    net.port = options.relayPort;
    net.timeoutMs = options.relayTimeoutMs;
    world.AddSystem<NetClient>(world, std::move(net));

    RecordStoreClientOptions store;
    // The address is moved away here, so ServerHost has to read it first.
    store.http.serverUrl = std::move(options.server);
    store.installation = std::move(options.installation);
    world.AddSystem<RecordStoreClient>(std::move(store));
}

}  // namespace ew
