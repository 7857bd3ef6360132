#pragma once
// The realtime message schema, one definition for the client library and the relay. Every ENet
// packet holds exactly one message: a MessagePack array whose first element is the message type
// and whose further elements are that type's fields in the order of its kFields. That one list
// serves the encoder and the decoder alike, so a message cannot be written one way and read another;
// a field of ObjectInfo or PlayerInfo is itself an array of that type's kFields.
//
//   [3, 2, true]                          CreateRoom{maxPlayers = 2, open = true}
//   [71, 1, {"sn": 2}]                    RoomPropertiesChanged{sender = 1, changes = {"sn": 2}}
//
// Channel 0 is reliable and ordered (everything but streams); channel 1 is unreliable and
// sequenced (StreamSend, StreamData). The relay checks the channel too.
//
// Decoding trusts nothing: nesting is bounded, integers must fit their fields, strings and lists
// have limits, and anything else about the bytes makes the decoder refuse the whole message.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace ew::wire {

// Raised whenever a message's layout changes; a client of another version is turned away.
inline constexpr std::int32_t kProtocolVersion = 2;

inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

// How far apart an end pings the other while nothing it sent awaits an acknowledgement, for a
// time-out of timeoutMs. The pings are only there to notice that the other end has gone silent, so
// a quarter of the time-out: ENet's default of 500 ms would cost every connection a datagram and
// its acknowledgement each way every half second, at full load a sixth of the relay's datagrams.
constexpr std::uint32_t PingIntervalMs(int timeoutMs) {
    return static_cast<std::uint32_t>(std::max(timeoutMs / 4, 10));
}

// View ids: actor A may create objects with ids A * kViewsPerActor + 1 .. A * kViewsPerActor +
// kViewsPerActor - 1; ids 1 .. kViewsPerActor - 1 belong to views placed in scene data, which the
// master client controls.
inline constexpr std::int32_t kViewsPerActor = 1000;

// Decoding limits (the relay applies tighter counts of its own on top).
inline constexpr std::size_t kMaxKeyLength = 64;
inline constexpr std::size_t kMaxStringLength = 1024;
inline constexpr std::size_t kMaxNameLength = 128;  // app versions, rooms, methods, prefabs, scenes
inline constexpr std::size_t kMaxListLength = 256;  // properties of a table, values of a list
inline constexpr int kMaxNesting = 4;               // message array > table or list > nothing deeper

// A property value, remote-call argument or stream field. Null in a property change removes the key.
using Value = std::variant<std::monostate, bool, std::int32_t, double, std::string>;
using Properties = std::map<std::string, Value, std::less<>>;
using Values = std::vector<Value>;

// Applies a change table: a null value removes its key, any other value sets it. False, and nothing
// changed, when the table would then hold more than maxEntries keys. Client and relay both merge
// with this, so their copies of a table cannot drift apart.
bool MergeProperties(Properties& table, const Properties& changes,
                     std::size_t maxEntries = std::numeric_limits<std::size_t>::max());

// The room property naming the room's scene. Only the relay writes it, in answer to LoadScene.
inline constexpr std::string_view kSceneProperty = "curScn";

// The 32-bit reason the relay passes with ENet's disconnect.
enum class CloseCode : std::uint32_t {
    None = 0,              // the client asked, or the link went silent
    ProtocolMismatch = 1,  // another protocol version, or a connection without both channels
    RuleViolation = 2,     // a malformed message or one the client may not send
    RateLimited = 3,       // too many messages per second
    HelloTimeout = 4,      // connected but never introduced itself
    ServerShutdown = 5,
};

enum class JoinOperation : std::int32_t { JoinRandom = 1, CreateRoom = 2 };
enum class JoinError : std::int32_t { NoMatchFound = 1, ServerFull = 2 };
// Wire enumerations count up from 1; the decoder refuses anything past the last.
constexpr JoinOperation LastOf(JoinOperation) {
    return JoinOperation::CreateRoom;
}
constexpr JoinError LastOf(JoinError) {
    return JoinError::ServerFull;
}

struct ObjectInfo {
    std::int32_t view = 0;
    std::int32_t owner = 0;    // actor; 0 for a room object (controlled by the master client)
    std::int32_t creator = 0;  // actor that created it
    std::string prefab;
    std::array<double, 3> position{};
    std::array<double, 4> rotation{0, 0, 0, 1};  // x, y, z, w
    std::int32_t group = 0;
    Values data = {};
    static constexpr auto kFields =
        std::tuple{&ObjectInfo::view,     &ObjectInfo::owner,    &ObjectInfo::creator, &ObjectInfo::prefab,
                   &ObjectInfo::position, &ObjectInfo::rotation, &ObjectInfo::group,   &ObjectInfo::data};
    friend bool operator==(const ObjectInfo&, const ObjectInfo&) = default;
};

struct PlayerInfo {
    std::int32_t actor = 0;
    Properties properties;
    static constexpr auto kFields = std::tuple{&PlayerInfo::actor, &PlayerInfo::properties};
    friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};

// --- client to relay ------------------------------------------------------------------------
struct Hello {  // type 1, the first message of every connection
    std::int32_t protocol = kProtocolVersion;
    std::string appVersion;  // only clients with equal strings meet in rooms
    static constexpr auto kFields = std::tuple{&Hello::protocol, &Hello::appVersion};
    friend bool operator==(const Hello&, const Hello&) = default;
};
struct JoinRandom {  // type 2: any open room of this app version with a free place
    static constexpr auto kFields = std::tuple{};
    friend bool operator==(const JoinRandom&, const JoinRandom&) = default;
};
struct CreateRoom {  // type 3: the relay names the room
    std::int32_t maxPlayers = 2;
    bool open = true;
    static constexpr auto kFields = std::tuple{&CreateRoom::maxPlayers, &CreateRoom::open};
    friend bool operator==(const CreateRoom&, const CreateRoom&) = default;
};
struct LeaveRoom {  // type 4
    static constexpr auto kFields = std::tuple{};
    friend bool operator==(const LeaveRoom&, const LeaveRoom&) = default;
};
struct SetRoomOpen {  // type 5
    bool open = true;
    static constexpr auto kFields = std::tuple{&SetRoomOpen::open};
    friend bool operator==(const SetRoomOpen&, const SetRoomOpen&) = default;
};
struct SetRoomProperties {  // type 6; kSceneProperty is the relay's (see LoadScene)
    Properties changes;
    static constexpr auto kFields = std::tuple{&SetRoomProperties::changes};
    friend bool operator==(const SetRoomProperties&, const SetRoomProperties&) = default;
};
struct SetPlayerProperties {  // type 7; actor must be the sender's own
    std::int32_t actor = 0;
    Properties changes;
    static constexpr auto kFields = std::tuple{&SetPlayerProperties::actor, &SetPlayerProperties::changes};
    friend bool operator==(const SetPlayerProperties&, const SetPlayerProperties&) = default;
};
struct RpcRequest {  // type 8: delivered to every member, the sender too
    std::int32_t view = 0;
    std::string method;
    Values args;
    static constexpr auto kFields = std::tuple{&RpcRequest::view, &RpcRequest::method, &RpcRequest::args};
    friend bool operator==(const RpcRequest&, const RpcRequest&) = default;
};
struct InstantiateRequest {  // type 9: info.owner and info.creator are set by the relay
    ObjectInfo info;
    bool roomObject = false;  // master client only
    static constexpr auto kFields = std::tuple{&InstantiateRequest::info, &InstantiateRequest::roomObject};
    friend bool operator==(const InstantiateRequest&, const InstantiateRequest&) = default;
};
struct DestroyRequest {  // type 10
    std::int32_t view = 0;
    static constexpr auto kFields = std::tuple{&DestroyRequest::view};
    friend bool operator==(const DestroyRequest&, const DestroyRequest&) = default;
};
struct StreamSend {  // type 11, channel 1: the owner's state of one object
    std::int32_t view = 0;
    Values fields;
    double time = 0;  // the sender's network time when it took the state, for the receivers' playback
    static constexpr auto kFields = std::tuple{&StreamSend::view, &StreamSend::fields, &StreamSend::time};
    friend bool operator==(const StreamSend&, const StreamSend&) = default;
};
struct LoadScene {  // type 12, master client only: publishes kSceneProperty
    std::string scene;
    static constexpr auto kFields = std::tuple{&LoadScene::scene};
    friend bool operator==(const LoadScene&, const LoadScene&) = default;
};
struct TimeRequest {  // type 13
    double clientTime = 0;
    static constexpr auto kFields = std::tuple{&TimeRequest::clientTime};
    friend bool operator==(const TimeRequest&, const TimeRequest&) = default;
};

using ClientMessage = std::variant<Hello, JoinRandom, CreateRoom, LeaveRoom, SetRoomOpen, SetRoomProperties,
                                   SetPlayerProperties, RpcRequest, InstantiateRequest, DestroyRequest,
                                   StreamSend, LoadScene, TimeRequest>;

// --- relay to client ------------------------------------------------------------------------
struct Welcome {  // type 64: the answer to Hello
    std::int32_t protocol = kProtocolVersion;
    static constexpr auto kFields = std::tuple{&Welcome::protocol};
    friend bool operator==(const Welcome&, const Welcome&) = default;
};
struct Joined {  // type 65: the whole room, for the client that entered it
    bool created = false;
    std::string room;
    std::int32_t actor = 0;
    std::int32_t master = 0;
    std::int32_t maxPlayers = 0;
    bool open = true;
    Properties properties;
    std::vector<PlayerInfo> players;  // in actor order, the joiner included
    std::vector<ObjectInfo> objects;  // in creation order
    static constexpr auto kFields = std::tuple{&Joined::created,    &Joined::room,       &Joined::actor,
                                               &Joined::master,     &Joined::maxPlayers, &Joined::open,
                                               &Joined::properties, &Joined::players,    &Joined::objects};
    friend bool operator==(const Joined&, const Joined&) = default;
};
struct JoinFailed {  // type 66
    JoinOperation operation = JoinOperation::JoinRandom;
    JoinError error = JoinError::NoMatchFound;
    static constexpr auto kFields = std::tuple{&JoinFailed::operation, &JoinFailed::error};
    friend bool operator==(const JoinFailed&, const JoinFailed&) = default;
};
struct Left {  // type 67: the answer to LeaveRoom
    static constexpr auto kFields = std::tuple{};
    friend bool operator==(const Left&, const Left&) = default;
};
struct PlayerEntered {  // type 68
    PlayerInfo player;
    static constexpr auto kFields = std::tuple{&PlayerEntered::player};
    friend bool operator==(const PlayerEntered&, const PlayerEntered&) = default;
};
struct PlayerLeft {  // type 69: its objects were destroyed just before
    std::int32_t actor = 0;
    static constexpr auto kFields = std::tuple{&PlayerLeft::actor};
    friend bool operator==(const PlayerLeft&, const PlayerLeft&) = default;
};
struct MasterChanged {  // type 70
    std::int32_t actor = 0;
    static constexpr auto kFields = std::tuple{&MasterChanged::actor};
    friend bool operator==(const MasterChanged&, const MasterChanged&) = default;
};
struct RoomPropertiesChanged {  // type 71; sender 0: the relay itself
    std::int32_t sender = 0;
    Properties changes;
    static constexpr auto kFields =
        std::tuple{&RoomPropertiesChanged::sender, &RoomPropertiesChanged::changes};
    friend bool operator==(const RoomPropertiesChanged&, const RoomPropertiesChanged&) = default;
};
struct PlayerPropertiesChanged {  // type 72
    std::int32_t actor = 0;
    Properties changes;
    static constexpr auto kFields =
        std::tuple{&PlayerPropertiesChanged::actor, &PlayerPropertiesChanged::changes};
    friend bool operator==(const PlayerPropertiesChanged&, const PlayerPropertiesChanged&) = default;
};
struct RpcCall {  // type 73
    std::int32_t sender = 0;
    std::int32_t view = 0;
    std::string method;
    Values args;
    static constexpr auto kFields =
        std::tuple{&RpcCall::sender, &RpcCall::view, &RpcCall::method, &RpcCall::args};
    friend bool operator==(const RpcCall&, const RpcCall&) = default;
};
struct ObjectCreated {  // type 74
    ObjectInfo info;
    static constexpr auto kFields = std::tuple{&ObjectCreated::info};
    friend bool operator==(const ObjectCreated&, const ObjectCreated&) = default;
};
struct ObjectDestroyed {  // type 75
    std::int32_t view = 0;
    static constexpr auto kFields = std::tuple{&ObjectDestroyed::view};
    friend bool operator==(const ObjectDestroyed&, const ObjectDestroyed&) = default;
};
struct StreamData {  // type 76, channel 1
    std::int32_t sender = 0;
    std::int32_t view = 0;
    Values fields;
    double time = 0;  // as the sender stamped it
    static constexpr auto kFields =
        std::tuple{&StreamData::sender, &StreamData::view, &StreamData::fields, &StreamData::time};
    friend bool operator==(const StreamData&, const StreamData&) = default;
};
struct TimeReply {          // type 77
    double clientTime = 0;  // echoed from the request
    double relayTime = 0;   // seconds on the relay's clock, the shared network clock
    static constexpr auto kFields = std::tuple{&TimeReply::clientTime, &TimeReply::relayTime};
    friend bool operator==(const TimeReply&, const TimeReply&) = default;
};
struct RoomOpenChanged {  // type 78
    bool open = true;
    static constexpr auto kFields = std::tuple{&RoomOpenChanged::open};
    friend bool operator==(const RoomOpenChanged&, const RoomOpenChanged&) = default;
};

using RelayMessage = std::variant<Welcome, Joined, JoinFailed, Left, PlayerEntered, PlayerLeft, MasterChanged,
                                  RoomPropertiesChanged, PlayerPropertiesChanged, RpcCall, ObjectCreated,
                                  ObjectDestroyed, StreamData, TimeReply, RoomOpenChanged>;

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const ClientMessage& message);
Bytes Encode(const RelayMessage& message);

// One message, or std::nullopt with a short reason in *error (never a copy of the input).
std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes,
                                                 std::string* error = nullptr);
std::optional<RelayMessage> DecodeRelayMessage(std::span<const std::uint8_t> bytes,
                                               std::string* error = nullptr);

// The channel a message travels on.
std::uint8_t ChannelOf(const ClientMessage& message);
std::uint8_t ChannelOf(const RelayMessage& message);

// Short names for log lines ("SetPlayerProperties").
std::string_view NameOf(const ClientMessage& message);

}  // namespace ew::wire
