#pragma once
// The game's online clients, as systems of its World: the realtime client (NetClient) on the
// server's room relay, and the record store client (RecordStoreClient) on its HTTP side. Both are
// always there, so what asks for them never finds nothing; they stay idle until asked. Without a
// server address every record store call fails at the next frame and NetClient::Connect refuses at
// once; with a server that does not answer, a store call fails within its HTTP time-outs and a
// connection with DisconnectCause::ConnectFailed after the relay time-out.
#include <cstdint>
#include <memory>
#include <string>

namespace ew {

class CloudInstallation;
class World;

inline constexpr std::uint16_t kDefaultRelayPort = 47100;

struct OnlineOptions {
    std::string server;  // "http://host:port"; empty: no server
    // The relay listens on the server's host, on its own (UDP) port.
    std::uint16_t relayPort = kDefaultRelayPort;
    int relayTimeoutMs = 10000;  // connecting, and silence of a connected relay
    // The device's key at the server, shared with the analytics client; in memory when null.
    std::shared_ptr<CloudInstallation> installation;
};

// The host of an http:// or https:// address, without brackets around an IPv6 one; empty when the
// address has none.
std::string ServerHost(const std::string& url);

// Adds NetClient and RecordStoreClient to the world.
void AddOnlineClients(World& world, OnlineOptions options);

}  // namespace ew
