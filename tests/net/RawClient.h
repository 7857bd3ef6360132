#pragma once
// A client below the client library: ENet and the wire schema only, so a test can send what the
// library never would (another player's property, garbage bytes) and read every relay message.
#include <enet/enet.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/net/wire/WireProtocol.h"

namespace ew::test {

class RawClient {
public:
    // source: the local address to send from. All of 127.0.0.0/8 is this machine, so clients from
    // 127.0.0.2, 127.0.0.3, ... count as different addresses to the relay.
    explicit RawClient(std::uint16_t port, const char* source = nullptr) {
        enet_initialize();
        ENetAddress local{};
        if (source) enet_address_set_host_ip(&local, source);
        host_ = enet_host_create(source ? &local : nullptr, 1, wire::kChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, wire::kChannelCount, 0);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    ~RawClient() {
        if (peer_ && !closed) enet_peer_disconnect_now(peer_, 0);
        enet_host_destroy(host_);
    }

    void Service() {
        ENetEvent ev;
        while (enet_host_service(host_, &ev, 0) > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                closed = true;
                closeCode = static_cast<wire::CloseCode>(ev.data);
            }
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                if (auto m = wire::DecodeRelayMessage(std::span(ev.packet->data, ev.packet->dataLength)))
                    received.push_back(std::move(*m));
                enet_packet_destroy(ev.packet);
            }
        }
    }
    // Leaves at once, the way a client that quits does.
    void Disconnect() {
        enet_peer_disconnect_now(peer_, 0);
        closed = true;
    }
    void Send(const wire::ClientMessage& m) { SendBytes(wire::Encode(m), wire::ChannelOf(m)); }
    void SendBytes(std::span<const std::uint8_t> bytes, std::uint8_t channel = wire::kReliableChannel) {
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(),
                                           channel == wire::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peer_, channel, p) != 0) enet_packet_destroy(p);
        enet_host_flush(host_);
    }
    template <class T>
    const T* Last() const {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (const T* m = std::get_if<T>(&*it)) return m;
        return nullptr;
    }

    bool connected = false;
    bool closed = false;
    wire::CloseCode closeCode = wire::CloseCode::None;
    std::vector<wire::RelayMessage> received;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

}  // namespace ew::test
