// A connection flood against a running relay: --clients connections from one source address that
// say Hello and stay, then a pair of players from 127.0.0.1 that try to meet in a room. Prints how
// many of the flood got in and whether the pair met (and how long it took).
//
//   relay_flood [--port 47100] [--clients 4000] [--source 127.0.0.2]
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/net/wire/WireProtocol.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace wire = ew::wire;

void Send(ENetPeer* peer, const wire::ClientMessage& m) {
    const wire::Bytes bytes = wire::Encode(m);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, wire::ChannelOf(m), packet) != 0) enet_packet_destroy(packet);
}

// One host's events for up to ms; onConnect and onMessage see each.
template <typename Connect, typename Message>
void Pump(ENetHost* host, int ms, Connect onConnect, Message onMessage) {
    ENetEvent ev;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end && enet_host_service(host, &ev, 1) >= 0) {
        do {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) onConnect(ev.peer);
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                if (auto m = wire::DecodeRelayMessage(std::span(ev.packet->data, ev.packet->dataLength)))
                    onMessage(ev.peer, *m);
                enet_packet_destroy(ev.packet);
            }
        } while (enet_host_service(host, &ev, 0) > 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int port = 47100;
    int clients = 4000;
    std::string source = "127.0.0.2";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--port")) port = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--clients")) clients = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--source")) source = argv[i + 1];
    }
    enet_initialize();
    ENetAddress relay{};
    enet_address_set_host_ip(&relay, "127.0.0.1");
    relay.port = static_cast<enet_uint16>(port);
    ENetAddress local{};
    enet_address_set_host_ip(&local, source.c_str());
    ENetHost* flood = enet_host_create(&local, static_cast<std::size_t>(clients), wire::kChannelCount, 0, 0);
    if (!flood) {
        std::fprintf(stderr, "relay_flood: cannot bind %s\n", source.c_str());
        return 1;
    }
    for (int i = 0; i < clients; ++i) enet_host_connect(flood, &relay, wire::kChannelCount, 0);
    int welcomed = 0;
    Pump(
        flood, 5000,
        [](ENetPeer* p) {
            Send(p, wire::Hello{wire::kProtocolVersion, "1.4.0"});
        },
        [&](ENetPeer*, const wire::RelayMessage& m) {
            welcomed += std::holds_alternative<wire::Welcome>(m);
        });

    ENetHost* a = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
    ENetHost* b = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
    enet_host_connect(a, &relay, wire::kChannelCount, 0);
    const auto start = Clock::now();
    bool aIn = false, bIn = false, bAsked = false;
    while (!(aIn && bIn) && Clock::now() - start < std::chrono::seconds(10)) {
        Pump(
            a, 5,
            [](ENetPeer* p) {
                Send(p, wire::Hello{wire::kProtocolVersion, "1.4.0"});
                Send(p, wire::CreateRoom{2, true});
            },
            [&](ENetPeer*, const wire::RelayMessage& m) { aIn |= std::holds_alternative<wire::Joined>(m); });
        if (aIn && !bAsked) {
            enet_host_connect(b, &relay, wire::kChannelCount, 0);
            bAsked = true;
        }
        Pump(
            b, 5,
            [](ENetPeer* p) {
                Send(p, wire::Hello{wire::kProtocolVersion, "1.4.0"});
                Send(p, wire::JoinRandom{});
            },
            [&](ENetPeer*, const wire::RelayMessage& m) { bIn |= std::holds_alternative<wire::Joined>(m); });
        Pump(
            flood, 1, [](ENetPeer*) {}, [](ENetPeer*, const wire::RelayMessage&) {});
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("flood from %s: %d of %d welcomed; pair from 127.0.0.1: %s (%.0f ms)\n", source.c_str(),
                welcomed, clients, aIn && bIn ? "met" : "did not meet", ms);
    enet_host_destroy(a);
    enet_host_destroy(b);
    enet_host_destroy(flood);
    return aIn && bIn ? 0 : 1;
}
