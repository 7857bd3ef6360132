#pragma once
// The room relay: realtime rooms over ENet for the versus mode. One thread drives it through
// Service; it keeps every room in memory and trusts no client. A malformed message, or one the
// sender may not send (another player's properties, another player's object, more messages than
// the rate allows, ...), closes that sender's connection with one log line and touches nobody else.
//
//   ew::relay::RelayServer relay({.port = 47100});
//   std::string error;
//   if (!relay.Start(&error)) { /* report error */ }
//   while (running) relay.Service(50);
//   relay.Stop();
//
// Where the time goes. Nearly every relayed stream is one datagram in and one out: a client gets
// a stream from each other member at the stream rate, far too seldom for two to share a datagram
// within a tick. Most of the relay's CPU is therefore the kernel's path for each datagram, which
// on loopback includes delivering it into the receiving client's socket (about 5 us a datagram
// sent on the machine this was measured on, whether sent one by one or 32 to a sendmmsg call).
// Hence what the relay does, and does not do:
//  - one pump per tick (serviceTickMs), not one per datagram: each walks ENet's peers;
//  - keepalive pings a quarter of the time-out apart (wire::PingIntervalMs, the client does the
//    same), so pings and their acknowledgements are a few per cent of the datagrams, not a sixth;
//  - no batching socket layer under ENet (recvmmsg, sendmmsg): it would save a few per cent of
//    the kernel's part, and it needs a copy of ENet or replacing ENet's socket calls for every
//    host in the process, the client library's included.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ew::relay {

struct RelayOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;  // 0: any free port (tests); the server program passes its default 47100
    int maxClients = 4000;   // connections at once (ENet allows up to 4095 per host)
    // Connections from one address (IP, any port); 0: no cap. The last reservedClients places go
    // only to addresses with fewer than two connections, so a flood from many addresses, each
    // under the cap, still leaves room for a new pair of players.
    int maxClientsPerAddress = 32;
    int reservedClients = 64;
    int maxRooms = 2000;
    int maxPlayersPerRoom = 16;  // the largest maxPlayers a room may ask for
    std::size_t maxMessageBytes = 4096;
    double messagesPerSecond = 120;          // per client, steady rate ...
    double messageBurst = 240;               // ... and how far above it a client may briefly go
    std::size_t maxPropertiesPerTable = 64;  // keys of a room's or a player's table
    std::size_t maxObjectsPerRoom = 256;
    // A client that acknowledges nothing for this long is dropped: after up to a quarter longer,
    // since the relay's ping that finds it silent goes out that long after the last acknowledgement.
    int silentTimeoutMs = 10000;
    int helloTimeoutMs = 5000;  // a connection must introduce itself within this time
    // Traffic is gathered for this long between pumps of the ENet host. Each pump walks every peer
    // to send, so pumping per arriving datagram costs far more than the messages; a tick bounds
    // the walks per second and adds at most this much delay. 0: pump as datagrams arrive.
    int serviceTickMs = 4;
    // One log line per connection as it ends: its time connected and the messages and bytes it
    // sent and was sent (the server's --stats).
    bool logTraffic = false;
    // Where log lines go (one line each, no payloads); standard error when empty.
    std::function<void(const std::string&)> log = {};
};

// Counters since Start, for tests, benchmarks and the server's status.
struct RelayStats {
    std::uint64_t messagesIn = 0;
    std::uint64_t messagesOut = 0;  // one per receiving client
    std::uint64_t bytesIn = 0;      // of those messages, before ENet's and UDP/IP's headers
    std::uint64_t bytesOut = 0;
    std::uint64_t closedForRules = 0;
    std::uint64_t refusedConnections = 0;  // over the per-address cap or into the reserve
    std::uint64_t datagramsIn = 0;         // UDP datagrams read and sent, acknowledgements and pings
    std::uint64_t datagramsOut = 0;        // included
};

class RelayServer {
public:
    explicit RelayServer(RelayOptions options);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    bool Start(std::string* error);  // binds the UDP port; false with a clear message when it cannot
    std::uint16_t Port() const;      // the bound port
    void Service(int timeoutMs);     // serves traffic for up to timeoutMs (one pump of the ENet host)
    void Stop();                     // disconnects every client, releases the port

    // Seconds on the relay's clock: the network time that clients estimate.
    double Now() const;
    std::size_t ClientCount() const;
    std::size_t RoomCount() const;
    const RelayStats& Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ew::relay
