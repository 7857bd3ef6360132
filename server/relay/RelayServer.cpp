/*
 * Runs the relay on one ENet host: Service pumps events, Dispatch sorts them, and OnReceive checks
 * and decodes each message before a Handle overload changes room state and answers through Send or
 * Broadcast. Clients and rooms live in Impl and point at each other: a peer's data and a client's
 * room are raw pointers, while a room knows its members by client id. A handler that returns a
 * reason gets its sender closed. Start must succeed before Service does anything, and Stop undoes
 * it, so the same object can be started again.
 */
#include "relay/RelayServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "common/AddressCounter.h"
#include "common/RateLimiter.h"
#include "platform/net/wire/WireProtocol.h"
#include "relay/RelayRoom.h"

namespace ew::relay {

namespace {

using Clock = std::chrono::steady_clock;

// Events handled per Service call at most, so a flood cannot keep one pump from returning.
constexpr int kMaxEventsPerService = 20000;
// How often connections that never said Hello are looked for.
constexpr auto kSweepInterval = std::chrono::milliseconds(100);
// ENet's own bound on one reassembled packet: larger ones are dropped before they reach us,
// smaller ones over maxMessageBytes reach us and close their sender.
constexpr std::size_t kMinEnetPacketLimit = std::size_t{16} * 1024;
// Bounds the received data ENet may hold for one peer while it waits to be delivered.
constexpr std::size_t kMaxWaitingBytesPerPeer = std::size_t{1024} * 1024;
constexpr std::int32_t kMaxGroup = 255;
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;

// Hello moves a client from AwaitHello to Lobby, and joining and leaving switch it between Lobby
// and InRoom. Closing is final: the entry then only waits for ENet's disconnect event.
enum class Stage { AwaitHello, Lobby, InRoom, Closing };

// Room and actor are set together in Enter and cleared together in LeaveRoomNow, so a non-null
// room means that actor is a listed member of it.
struct Client {
    std::uint64_t id = 0;
    ENetPeer* peer = nullptr;
    Stage stage = Stage::AwaitHello;
    std::string appVersion;
    std::string address;  // ip:port, for log lines
    std::string ip;       // what the per-address cap counts
    RelayRoom* room = nullptr;
    std::int32_t actor = 0;
    Clock::time_point connectedAt;
    server::RateLimiter rate;
    // This connection's traffic, for the log line at its end.
    std::uint64_t messagesIn = 0;
    std::uint64_t bytesIn = 0;
    std::uint64_t messagesOut = 0;
    std::uint64_t bytesOut = 0;
};

void EnsureEnet() {
    // A static local is initialised once per process, however many relays are started.
    static const bool initialised = enet_initialize() == 0;
    static_cast<void>(initialised);
}

std::string IpText(const ENetAddress& address) {
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return ip;
}

}  // namespace

// Clients and rooms are held through unique_ptr so their addresses survive a rehash or a growing
// vector; peer->data and Client::room depend on that.
struct RelayServer::Impl {
    RelayOptions options;
    ENetHost* host = nullptr;
    std::uint16_t port = 0;
    Clock::time_point start = Clock::now();
    Clock::time_point lastSweep = start;
    Clock::time_point lastPump = start;
    RelayStats stats;
    std::unordered_map<std::uint64_t, std::unique_ptr<Client>> clients;
    std::uint64_t nextClientId = 1;
    std::vector<std::unique_ptr<RelayRoom>> rooms;
    std::uint64_t roomsCreated = 0;
    server::AddressCounter perAddress;

    // Reads the member options, not the moved-from parameter; this works because options is
    // declared before perAddress.
    explicit Impl(RelayOptions o) : options(std::move(o)), perAddress(options.maxClientsPerAddress) {}

    void Log(const std::string& line) const {
        if (options.log)
            options.log(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }

    double Now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // ENet's own counters are 32 bits and meant to be reset by their user.
    void CountDatagrams() {
        // Added up and zeroed after each pump, so the 64-bit totals keep growing while ENet's
        // counters stay small.
        stats.datagramsIn += host->totalReceivedPackets;
        stats.datagramsOut += host->totalSentPackets;
        host->totalReceivedPackets = 0;
        host->totalSentPackets = 0;
    }

    // --- connections --------------------------------------------------------------------------

    // Whether a connection from ip may take a place: under its address's cap, and into the reserve
    // only as the first or second connection of its address.
    bool Admit(const std::string& ip) {
        // With 4000 places and 64 reserved, the reserve begins once 3936 clients are connected:
        // free is then 64, an address that already has two connections is refused, and one that
        // has a single connection may still add its second.
        const int free = options.maxClients - static_cast<int>(clients.size());
        if (free <= options.reservedClients && perAddress.Count(ip) >= 2) return false;
        // A success here is a count that must be given back exactly once, by OnDisconnect or by
        // Stop.
        return perAddress.TryAdd(ip);
    }

    void OnConnect(ENetPeer* peer) {
        const auto now = Clock::now();
        const std::string ip = IpText(peer->address);
        if (!Admit(ip)) {
            // Refused before it counts as a client: the place is free again at once, and one log
            // line per refusal would let a flood fill the log.
            ++stats.refusedConnections;
            // Null data is how OnReceive and OnDisconnect recognise a peer that has no Client.
            peer->data = nullptr;
            enet_peer_disconnect_now(peer, static_cast<enet_uint32>(wire::CloseCode::None));
            return;
        }
        auto client = std::make_unique<Client>(
            Client{nextClientId++,
                   peer,
                   Stage::AwaitHello,
                   {},
                   ip + ":" + std::to_string(peer->address.port),
                   ip,
                   nullptr,
                   0,
                   now,
                   server::RateLimiter(options.messagesPerSecond, options.messageBurst, now)});
        peer->data = client.get();
        // At least 1, because ENet takes a 0 here as a request for its own default.
        const auto timeout = static_cast<enet_uint32>(std::max(1, options.silentTimeoutMs));
        // With equal minimum and maximum, elapsed time alone decides when a peer is given up, not
        // the number of resends.
        enet_peer_timeout(peer, 0, timeout, timeout);
        enet_peer_ping_interval(peer, wire::PingIntervalMs(options.silentTimeoutMs));
        // ENet drops unreliable packets when round trips vary; the service tick alone makes them
        // vary by its length, which is no congestion. Streams are small and sequenced: never drop.
        enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        // Taken before the move below, which leaves the local pointer null while the Client itself
        // stays where it is.
        Client& c = *client;
        clients.emplace(c.id, std::move(client));
        // Checked only after the client is in the map, so the disconnect event that follows finds
        // it and gives its address count back.
        if (peer->channelCount < wire::kChannelCount)
            Close(c, wire::CloseCode::ProtocolMismatch, "too few channels");
    }

    // Runs for a peer that left, one that timed out and one that Close disconnected. In the last
    // case the room has already been left, so only the bookkeeping remains.
    void OnDisconnect(ENetPeer* peer) {
        auto* c = static_cast<Client*>(peer->data);
        if (!c) return;
        peer->data = nullptr;
        if (c->room) LeaveRoomNow(*c);
        if (options.logTraffic) LogTraffic(*c);
        perAddress.Remove(c->ip);
        // Comes last because it frees c.
        clients.erase(c->id);
    }

    void LogTraffic(const Client& c) const {
        const double seconds = std::chrono::duration<double>(Clock::now() - c.connectedAt).count();
        char text[160];
        std::snprintf(text, sizeof text, "%.2f s: %llu messages (%llu bytes) in, %llu messages (%llu bytes) out",
                      seconds, static_cast<unsigned long long>(c.messagesIn),
                      static_cast<unsigned long long>(c.bytesIn), static_cast<unsigned long long>(c.messagesOut),
                      static_cast<unsigned long long>(c.bytesOut));
        Log("relay: traffic of client " + std::to_string(c.id) + " over " + text);
    }

    // One message handed to ENet for c.
    void CountSent(Client& c, const ENetPacket& packet) {
        // Called per recipient, so a broadcast to 5 members adds 5 messages and 5 times the
        // packet's length, although the packet is encoded once.
        ++stats.messagesOut;
        stats.bytesOut += packet.dataLength;
        ++c.messagesOut;
        c.bytesOut += packet.dataLength;
    }

    // Safe to call twice, since a client that is already Closing is left alone. The client stays
    // in the map until the disconnect event arrives, so callers may go on using c. The code
    // travels to the other end as ENet's disconnect data.
    void Close(Client& c, wire::CloseCode code, std::string_view why) {
        if (c.stage == Stage::Closing) return;
        Log("relay: closed client " + std::to_string(c.id) + " (" + c.address + "): " + std::string(why));
        if (code == wire::CloseCode::RuleViolation || code == wire::CloseCode::RateLimited)
            ++stats.closedForRules;
        // The room is left first, so the others learn of it now and not when the disconnect
        // completes. LeaveRoomNow sets the stage to Lobby, which the next line overrides.
        if (c.room) LeaveRoomNow(c);
        c.stage = Stage::Closing;
        // ENet drops what is still queued for the peer here, so a message sent just before Close
        // may not arrive.
        enet_peer_disconnect(c.peer, static_cast<enet_uint32>(code));
    }

    void SweepSilentHellos() {
        const auto now = Clock::now();
        if (now - lastSweep < kSweepInterval) return;
        lastSweep = now;
        const auto limit = std::chrono::milliseconds(options.helloTimeoutMs);
        // Gathered first, so no Close runs while the map is being walked.
        std::vector<Client*> late;
        for (auto& [id, c] : clients)
            if (c->stage == Stage::AwaitHello && now - c->connectedAt > limit) late.push_back(c.get());
        for (Client* c : late) Close(*c, wire::CloseCode::HelloTimeout, "no Hello in time");
    }

    // --- sending ------------------------------------------------------------------------------

    static ENetPacket* MakePacket(const wire::RelayMessage& m) {
        // ENet copies the bytes when it creates the packet, so this buffer may end with the
        // function.
        const wire::Bytes bytes = wire::Encode(m);
        // The channel decides reliability, so a message type cannot be reliable on one path and
        // unreliable on another. Flag 0 still means sequenced: a late packet is discarded, not
        // delivered out of order.
        const bool reliable = wire::ChannelOf(m) == wire::kReliableChannel;
        return enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    }

    void Send(Client& c, const wire::RelayMessage& m) {
        ENetPacket* packet = MakePacket(m);
        if (!packet) return;
        // A successful send hands the packet to ENet, which frees it after use. A failed one
        // leaves it with us, hence the destroy below.
        if (enet_peer_send(c.peer, wire::ChannelOf(m), packet) == 0)
            CountSent(c, *packet);
        else
            enet_packet_destroy(packet);
    }

    // To every member of the room but except (0: nobody is left out); one packet shared by all.
    void Broadcast(const RelayRoom& room, const wire::RelayMessage& m, std::int32_t except = 0) {
        // Created only when the first recipient is found, so a room with nobody else in it costs
        // no encoding.
        ENetPacket* packet = nullptr;
        const std::uint8_t channel = wire::ChannelOf(m);
        for (const RelayMember& member : room.members()) {
            if (member.actor == except) continue;
            auto it = clients.find(member.client);
            if (it == clients.end()) continue;
            if (!packet && !(packet = MakePacket(m))) return;
            // A failed send skips that member only; the rest still get the packet.
            if (enet_peer_send(it->second->peer, channel, packet) == 0) CountSent(*it->second, *packet);
        }
        // Each successful send adds a reference. Zero means that no peer took the packet and it is
        // still ours to free.
        if (packet && packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    // --- rooms --------------------------------------------------------------------------------

    void Enter(Client& c, RelayRoom& room, bool created) {
        // This reference points into the room's member vector, so nothing may add or remove
        // members before its last use below.
        RelayMember& me = room.Add(c.id);
        c.room = &room;
        c.actor = me.actor;
        c.stage = Stage::InRoom;
        // The snapshot is taken after Add, so it lists the newcomer too, and in a new room it
        // already names the newcomer as master.
        wire::Joined joined{created,     room.name(),       me.actor, room.master(), room.maxPlayers(),
                            room.open(), room.properties(), {},       room.objects()};
        for (const RelayMember& m : room.members()) joined.players.push_back({m.actor, m.properties});
        Send(c, joined);
        Broadcast(room, wire::PlayerEntered{{me.actor, me.properties}}, me.actor);
    }

    // Needs a non-null c.room. The leaver is out of the member list before the first broadcast, so
    // it gets none of these messages. The others see its objects go first, then the player, then
    // any new master.
    void LeaveRoomNow(Client& c) {
        RelayRoom& room = *c.room;
        // Copied because c.actor is cleared before PlayerLeft is sent.
        const std::int32_t actor = c.actor;
        const RelayRoom::Removal removal = room.Remove(actor);
        c.room = nullptr;
        c.actor = 0;
        if (c.stage == Stage::InRoom) c.stage = Stage::Lobby;
        for (std::int32_t view : removal.destroyedViews) Broadcast(room, wire::ObjectDestroyed{view});
        if (room.Empty()) {
            // This destroys the room that the reference above names, so nothing may touch it
            // afterwards.
            std::erase_if(rooms, [&](const std::unique_ptr<RelayRoom>& r) { return r.get() == &room; });
            return;
        }
        Broadcast(room, wire::PlayerLeft{actor});
        if (removal.masterChanged) Broadcast(room, wire::MasterChanged{room.master()});
    }

    // --- messages: each handler returns why the message breaks the rules, or "" ---------------

    std::string_view Handle(Client& c, const wire::Hello& m) {
        if (c.stage != Stage::AwaitHello) return "a second Hello";
        if (m.protocol != wire::kProtocolVersion) {
            // Closed here with its own code, so the empty return keeps OnReceive from treating it
            // as a rule violation.
            Close(c, wire::CloseCode::ProtocolMismatch, "protocol version " + std::to_string(m.protocol));
            return {};
        }
        if (m.appVersion.empty()) return "an empty application version";
        c.appVersion = m.appVersion;
        c.stage = Stage::Lobby;
        Send(c, wire::Welcome{});
        return {};
    }

    std::string_view Handle(Client& c, const wire::JoinRandom&) {
        if (c.stage != Stage::Lobby) return "a join while in a room";
        // Rooms stay in creation order, so the oldest one with a free place fills up first.
        for (const auto& room : rooms) {
            if (room->appVersion() == c.appVersion && room->Joinable()) {
                Enter(c, *room, false);
                return {};
            }
        }
        Send(c, wire::JoinFailed{wire::JoinOperation::JoinRandom, wire::JoinError::NoMatchFound});
        return {};
    }

    std::string_view Handle(Client& c, const wire::CreateRoom& m) {
        if (c.stage != Stage::Lobby) return "a room creation while in a room";
        if (m.maxPlayers < 1 || m.maxPlayers > options.maxPlayersPerRoom) return "a room size out of range";
        // A full server is an answer and not a violation: the client stays in the lobby and may
        // try again.
        if (static_cast<int>(rooms.size()) >= options.maxRooms) {
            Send(c, wire::JoinFailed{wire::JoinOperation::CreateRoom, wire::JoinError::ServerFull});
            return {};
        }
        // The counter only goes up, so a room's name does not return after the room is gone.
        auto& room = rooms.emplace_back(std::make_unique<RelayRoom>("room-" + std::to_string(++roomsCreated),
                                                                    c.appVersion, m.maxPlayers, m.open));
        Enter(c, *room, true);
        return {};
    }

    std::string_view Handle(Client& c, const wire::LeaveRoom&) {
        if (!c.room) return {};  // already out, e.g. a leave racing the room's end
        // May destroy the room, so what follows uses only c.
        LeaveRoomNow(c);
        Send(c, wire::Left{});
        return {};
    }

    std::string_view Handle(Client& c, const wire::SetRoomOpen& m) {
        if (!c.room) return {};
        c.room->SetOpen(m.open);
        // Goes to the sender as well, which learns from this message that its change took effect.
        Broadcast(*c.room, wire::RoomOpenChanged{m.open});
        return {};
    }

    std::string_view Handle(Client& c, const wire::SetRoomProperties& m) {
        if (!c.room) return {};
        // Only the LoadScene handler writes this key, which keeps scene changes with the master.
        if (m.changes.contains(wire::kSceneProperty)) return "a write of the relay's room property curScn";
        if (!wire::MergeProperties(c.room->properties(), m.changes, options.maxPropertiesPerTable))
            return "too many room properties";
        // Carries just the changed keys; a client that joins later gets the whole table in Joined.
        Broadcast(*c.room, wire::RoomPropertiesChanged{c.actor, m.changes});
        return {};
    }

    std::string_view Handle(Client& c, const wire::SetPlayerProperties& m) {
        if (!c.room) return {};
        if (m.actor != c.actor) return "a write of another player's properties";
        // Cannot be null, because a client with a room is in that room's member list.
        RelayMember* me = c.room->Find(c.actor);
        if (!wire::MergeProperties(me->properties, m.changes, options.maxPropertiesPerTable))
            return "too many player properties";
        Broadcast(*c.room, wire::PlayerPropertiesChanged{c.actor, m.changes});
        return {};
    }

    std::string_view Handle(Client& c, const wire::RpcRequest& m) {
        if (!c.room) return {};
        if (m.method.empty()) return "a call without a method name";
        // A call on an object that has just gone is dropped, like one that arrives after it.
        if (!RelayRoom::IsSceneView(m.view) && !c.room->FindObject(m.view)) return {};
        // The sender gets its own call back too, unlike creations, destroys and streams, which
        // leave it out.
        Broadcast(*c.room, wire::RpcCall{c.actor, m.view, m.method, m.args});
        return {};
    }

    std::string_view Handle(Client& c, const wire::InstantiateRequest& m) {
        if (!c.room) return {};
        if (!c.room->MayCreate(c.actor, m.info.view))
            return "an object id outside the sender's range or in use";
        if (m.roomObject && c.actor != c.room->master())
            return "a room object from a client that is not master";
        if (c.room->objects().size() >= options.maxObjectsPerRoom) return "too many objects in the room";
        if (m.info.prefab.empty()) return "an object without a prefab name";
        if (m.info.group < 0 || m.info.group > kMaxGroup) return "an interest group out of range";
        wire::ObjectInfo info = m.info;
        // Owner and creator are overwritten, so the values in the request do not count. If master
        // 3 creates a room object, owner is 0 and creator 3; when 3 leaves, Remove matches owners
        // only, so the object stays and passes to the next master.
        info.owner = m.roomObject ? 0 : c.actor;
        info.creator = c.actor;
        // Stores a copy, since the broadcast below moves info away.
        c.room->AddObject(info);
        Broadcast(*c.room, wire::ObjectCreated{std::move(info)}, c.actor);
        return {};
    }

    std::string_view Handle(Client& c, const wire::DestroyRequest& m) {
        if (!c.room) return {};
        // Scene views end here as well: MayCreate starts actor ranges above them, so they are
        // never in the object list.
        if (!c.room->FindObject(m.view)) return {};  // already gone (its owner left, or a repeat)
        if (!c.room->Controls(c.actor, m.view)) return "a destroy of an object the sender does not control";
        c.room->RemoveObject(m.view);
        Broadcast(*c.room, wire::ObjectDestroyed{m.view}, c.actor);
        return {};
    }

    // The commonest path. Existence is tested before control, because Controls also returns false
    // for an unknown view, and a stream for an object just destroyed must not close its sender.
    std::string_view Handle(Client& c, const wire::StreamSend& m) {
        if (!c.room) return {};  // a stream overtaking the sender's own leave
        if (!RelayRoom::IsSceneView(m.view) && !c.room->FindObject(m.view)) return {};
        if (!c.room->Controls(c.actor, m.view)) return "a stream for an object the sender does not control";
        Broadcast(*c.room, wire::StreamData{c.actor, m.view, m.fields, m.time}, c.actor);
        return {};
    }

    std::string_view Handle(Client& c, const wire::LoadScene& m) {
        if (!c.room) return {};
        if (c.actor != c.room->master()) return "a scene load from a client that is not master";
        if (m.scene.empty()) return "an empty scene name";
        wire::Properties change{{std::string(wire::kSceneProperty), m.scene}};
        wire::MergeProperties(c.room->properties(), change);
        // Actor 0 belongs to no member and marks the change as the relay's own. Because the scene
        // is stored as a room property, later joiners find it in Joined.
        Broadcast(*c.room, wire::RoomPropertiesChanged{0, std::move(change)});
        return {};
    }

    // Works in the lobby too. The client's own time is echoed, so it can work out the round trip
    // without remembering its requests.
    std::string_view Handle(Client& c, const wire::TimeRequest& m) {
        Send(c, wire::TimeReply{m.clientTime, Now()});
        return {};
    }

    // Checks run from cheap to costly: size, rate, decoding, channel, then Hello. A message that
    // fails to decode has therefore already used up its share of the rate. The packet is only
    // borrowed; Dispatch destroys it.
    void OnReceive(ENetPeer* peer, const ENetPacket& packet, std::uint8_t channel) {
        auto* c = static_cast<Client*>(peer->data);
        // Messages from a closing client are neither handled nor counted.
        if (!c || c->stage == Stage::Closing) return;
        ++stats.messagesIn;
        stats.bytesIn += packet.dataLength;
        ++c->messagesIn;
        c->bytesIn += packet.dataLength;
        if (packet.dataLength > options.maxMessageBytes) {
            Close(*c, wire::CloseCode::RuleViolation,
                  "a message of " + std::to_string(packet.dataLength) + " bytes, over the limit");
            return;
        }
        if (!c->rate.Take(Clock::now())) {
            Close(*c, wire::CloseCode::RateLimited, "more messages than the rate allows");
            return;
        }
        std::string error;
        const auto message = wire::DecodeClientMessage(std::span(packet.data, packet.dataLength), &error);
        if (!message) {
            Close(*c, wire::CloseCode::RuleViolation, "a malformed message (" + error + ")");
            return;
        }
        if (wire::ChannelOf(*message) != channel) {
            Close(*c, wire::CloseCode::RuleViolation,
                  std::string(wire::NameOf(*message)) + " on the wrong channel");
            return;
        }
        // With this gate the other handlers never see a client that has not said Hello.
        if (c->stage == Stage::AwaitHello && !std::holds_alternative<wire::Hello>(*message)) {
            Close(*c, wire::CloseCode::RuleViolation, "a message before Hello");
            return;
        }
        // The overload is chosen at compile time, so a message type without a Handle does not
        // build. The handlers return string literals, so the view outlives the call.
        const std::string_view violation = std::visit([&](const auto& m) { return Handle(*c, m); }, *message);
        if (!violation.empty())
            Close(*c, wire::CloseCode::RuleViolation,
                  std::string(wire::NameOf(*message)) + ": " + std::string(violation));
    }

    void Dispatch(const ENetEvent& ev) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnect(ev.peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnect(ev.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnReceive(ev.peer, *ev.packet, ev.channelID);
                // A received packet belongs to us, and OnReceive is done with it by now.
                enet_packet_destroy(ev.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
};

RelayServer::RelayServer(RelayOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

RelayServer::~RelayServer() {
    Stop();
}

// Nothing is stored in impl_ until every step has succeeded, so a failed Start leaves the relay
// stopped and can be tried again.
bool RelayServer::Start(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (impl_->host) return fail("the relay is already running on port " + std::to_string(impl_->port));
    EnsureEnet();
    const RelayOptions& o = impl_->options;
    ENetAddress address{};
    if (enet_address_set_host(&address, o.host.c_str()) != 0)
        return fail("relay: cannot resolve the host '" + o.host + "'");
    address.port = o.port;
    const auto peers = static_cast<std::size_t>(
        std::clamp(o.maxClients, 1, static_cast<int>(ENET_PROTOCOL_MAXIMUM_PEER_ID)));
    // The two zeros leave incoming and outgoing bandwidth unlimited.
    ENetHost* host = enet_host_create(&address, peers, wire::kChannelCount, 0, 0);
    if (!host)
        return fail("relay: cannot bind UDP " + o.host + ":" + std::to_string(o.port) +
                    " (the port is in use or not permitted)");
    // With the default of 4096 bytes the double is 8192, so the floor of 16384 applies; a limit of
    // 10000 gives 20000.
    host->maximumPacketSize = std::max(kMinEnetPacketLimit, o.maxMessageBytes * 2);
    // A tick's worth of datagrams waits in the socket: room for a burst of connections too (the
    // system may grant less).
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    host->maximumWaitingData = kMaxWaitingBytesPerPeer;
    ENetAddress bound{};
    // Asked of the socket because with port 0 the system picks one.
    if (enet_socket_get_address(host->socket, &bound) != 0) {
        enet_host_destroy(host);
        return fail("relay: cannot read the bound address");
    }
    impl_->host = host;
    impl_->port = bound.port;
    impl_->start = Clock::now();
    impl_->stats = {};
    return true;
}

std::uint16_t RelayServer::Port() const {
    return impl_->port;
}

// Sleeps out the rest of the tick, then waits for traffic until the deadline. With a 4 ms tick, a
// 50 ms timeout and a last pump 1 ms ago, it sleeps 3 ms and then waits up to 47 ms. The sleep
// never passes the deadline.
void RelayServer::Service(int timeoutMs) {
    Impl& s = *impl_;
    if (!s.host) return;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    // Until the tick is due the datagrams wait in the socket's buffer; they are taken in one pump.
    std::this_thread::sleep_until(
        std::min(deadline, s.lastPump + std::chrono::milliseconds(s.options.serviceTickMs)));
    s.lastPump = Clock::now();
    // Rounded up: a wait cut to 0 ms would spin.
    timeoutMs = static_cast<int>(std::max<std::int64_t>(
        0, std::chrono::ceil<std::chrono::milliseconds>(deadline - s.lastPump).count()));
    // The host is serviced until it has nothing more, so datagrams that arrive while the tick's
    // events are handled are taken in this pump too. Stopping after the tick's first read saves
    // two walks over the peers, but measured no less CPU and a millisecond more median latency.
    ENetEvent ev;
    // Only this first call may wait; those in the loop take what is already there.
    int got = enet_host_service(s.host, &ev, static_cast<enet_uint32>(timeoutMs));
    for (int n = 0; got > 0; ++n) {
        s.Dispatch(ev);
        // Leaves before fetching another event, which would be lost undispatched. The remainder is
        // taken by the next Service call.
        if (n + 1 >= kMaxEventsPerService) break;
        got = enet_host_service(s.host, &ev, 0);
    }
    // After the events, so a Hello that came in with this pump still counts as in time.
    s.SweepSilentHellos();
    // Sends the answers now instead of with the next pump; the datagrams are counted afterwards so
    // these are included.
    enet_host_flush(s.host);
    s.CountDatagrams();
}

void RelayServer::Stop() {
    Impl& s = *impl_;
    if (!s.host) return;
    for (auto& [id, c] : s.clients) {
        // The immediate disconnect raises no event, so OnDisconnect does not run and its cleanup
        // is done by hand below.
        c->peer->data = nullptr;
        enet_peer_disconnect_now(c->peer, static_cast<enet_uint32>(wire::CloseCode::ServerShutdown));
    }
    enet_host_flush(s.host);
    // Gives the address counts back, or a relay started again would begin with places already
    // taken.
    for (auto& [id, c] : s.clients) s.perAddress.Remove(c->ip);
    s.clients.clear();
    s.rooms.clear();
    // Frees the peers too, so it must follow the last use of any client's peer.
    enet_host_destroy(s.host);
    s.host = nullptr;
    s.port = 0;
}

double RelayServer::Now() const {
    return impl_->Now();
}
std::size_t RelayServer::ClientCount() const {
    // Includes connections still waiting for Hello and those closing, but not refused ones.
    return impl_->clients.size();
}
std::size_t RelayServer::RoomCount() const {
    return impl_->rooms.size();
}
const RelayStats& RelayServer::Stats() const {
    // A live reference: the numbers change with each Service and go back to zero at the next
    // Start, not at Stop.
    return impl_->stats;
}

}  // namespace ew::relay
