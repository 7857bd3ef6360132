#include "platform/net/wire/WireProtocol.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace ew::wire {

namespace {

using Json = nlohmann::json;

// Message types: the index of the alternative in its variant, plus a base per direction.
constexpr std::int64_t kClientTypeBase = 1;
constexpr std::int64_t kRelayTypeBase = 64;

class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds the document from nlohmann's SAX events, refusing deep nesting before it recurses further.
class BoundedBuilder {
public:
    Json root;
    std::string error;

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Add(Json(v)); }
    bool string(Json::string_t& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return Fail("binary values are not allowed"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) {
        return Fail("not one well-formed MessagePack value");
    }

private:
    bool Fail(const char* why) {
        if (error.empty()) error = why;
        return false;
    }
    Json* Place(Json v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        Json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Add(Json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json container) {
        if (static_cast<int>(stack_.size()) >= kMaxNesting) return Fail("nested too deeply");
        stack_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Json*> stack_;
    std::string key_;
};

// --- writing --------------------------------------------------------------------------------

Json ValueJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return Json(nullptr);
            else
                return Json(x);
        },
        v);
}

Json PropertiesJson(const Properties& p) {
    Json o = Json::object();
    for (const auto& [k, v] : p) o[k] = ValueJson(v);
    return o;
}

Json ValuesJson(const Values& values) {
    Json a = Json::array();
    for (const Value& v : values) a.push_back(ValueJson(v));
    return a;
}

Json ObjectJson(const ObjectInfo& o) {
    return Json::array({o.view, o.owner, o.creator, o.prefab,
                        Json::array({o.position[0], o.position[1], o.position[2]}),
                        Json::array({o.rotation[0], o.rotation[1], o.rotation[2], o.rotation[3]}), o.group,
                        ValuesJson(o.data)});
}

Json PlayerJson(const PlayerInfo& p) {
    return Json::array({p.actor, PropertiesJson(p.properties)});
}

void Write(Json& a, const Hello& m) {
    a.push_back(m.protocol);
    a.push_back(m.appVersion);
}
void Write(Json&, const JoinRandom&) {}
void Write(Json& a, const CreateRoom& m) {
    a.push_back(m.maxPlayers);
    a.push_back(m.open);
}
void Write(Json&, const LeaveRoom&) {}
void Write(Json& a, const SetRoomOpen& m) {
    a.push_back(m.open);
}
void Write(Json& a, const SetRoomProperties& m) {
    a.push_back(PropertiesJson(m.changes));
}
void Write(Json& a, const SetPlayerProperties& m) {
    a.push_back(m.actor);
    a.push_back(PropertiesJson(m.changes));
}
void Write(Json& a, const RpcRequest& m) {
    a.push_back(m.view);
    a.push_back(m.method);
    a.push_back(ValuesJson(m.args));
}
void Write(Json& a, const InstantiateRequest& m) {
    a.push_back(ObjectJson(m.info));
    a.push_back(m.roomObject);
}
void Write(Json& a, const DestroyRequest& m) {
    a.push_back(m.view);
}
void Write(Json& a, const StreamSend& m) {
    a.push_back(m.view);
    a.push_back(ValuesJson(m.fields));
}
void Write(Json& a, const LoadScene& m) {
    a.push_back(m.scene);
}
void Write(Json& a, const TimeRequest& m) {
    a.push_back(m.clientTime);
}

void Write(Json& a, const Welcome& m) {
    a.push_back(m.protocol);
}
void Write(Json& a, const Joined& m) {
    a.push_back(m.created);
    a.push_back(m.room);
    a.push_back(m.actor);
    a.push_back(m.master);
    a.push_back(m.maxPlayers);
    a.push_back(m.open);
    a.push_back(PropertiesJson(m.properties));
    Json players = Json::array();
    for (const PlayerInfo& p : m.players) players.push_back(PlayerJson(p));
    a.push_back(std::move(players));
    Json objects = Json::array();
    for (const ObjectInfo& o : m.objects) objects.push_back(ObjectJson(o));
    a.push_back(std::move(objects));
}
void Write(Json& a, const JoinFailed& m) {
    a.push_back(static_cast<std::int32_t>(m.operation));
    a.push_back(static_cast<std::int32_t>(m.error));
}
void Write(Json&, const Left&) {}
void Write(Json& a, const PlayerEntered& m) {
    a.push_back(PlayerJson(m.player));
}
void Write(Json& a, const PlayerLeft& m) {
    a.push_back(m.actor);
}
void Write(Json& a, const MasterChanged& m) {
    a.push_back(m.actor);
}
void Write(Json& a, const RoomPropertiesChanged& m) {
    a.push_back(m.sender);
    a.push_back(PropertiesJson(m.changes));
}
void Write(Json& a, const PlayerPropertiesChanged& m) {
    a.push_back(m.actor);
    a.push_back(PropertiesJson(m.changes));
}
void Write(Json& a, const RpcCall& m) {
    a.push_back(m.sender);
    a.push_back(m.view);
    a.push_back(m.method);
    a.push_back(ValuesJson(m.args));
}
void Write(Json& a, const ObjectCreated& m) {
    a.push_back(ObjectJson(m.info));
}
void Write(Json& a, const ObjectDestroyed& m) {
    a.push_back(m.view);
}
void Write(Json& a, const StreamData& m) {
    a.push_back(m.sender);
    a.push_back(m.view);
    a.push_back(ValuesJson(m.fields));
}
void Write(Json& a, const TimeReply& m) {
    a.push_back(m.clientTime);
    a.push_back(m.relayTime);
}
void Write(Json& a, const RoomOpenChanged& m) {
    a.push_back(m.open);
}

template <class Variant>
Bytes EncodeVariant(const Variant& message, std::int64_t base) {
    Json a = Json::array();
    a.push_back(base + static_cast<std::int64_t>(message.index()));
    std::visit([&](const auto& m) { Write(a, m); }, message);
    return Json::to_msgpack(a);
}

// --- reading --------------------------------------------------------------------------------

double FiniteNumber(const Json& j) {
    double d = 0;
    if (j.is_number_float())
        d = j.get<double>();
    else if (j.is_number_integer())
        d = static_cast<double>(j.get<std::int64_t>());
    else if (j.is_number_unsigned())
        d = static_cast<double>(j.get<std::uint64_t>());
    else
        throw DecodeError("a number was expected");
    if (!std::isfinite(d)) throw DecodeError("a number is not finite");
    return d;
}

std::int32_t Int32(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw DecodeError("an integer is out of range");
        return static_cast<std::int32_t>(u);
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            throw DecodeError("an integer is out of range");
        return static_cast<std::int32_t>(i);
    }
    throw DecodeError("an integer was expected");
}

std::string Text(const Json& j, std::size_t maxLength) {
    if (!j.is_string()) throw DecodeError("a string was expected");
    const auto& s = j.get_ref<const Json::string_t&>();
    if (s.size() > maxLength) throw DecodeError("a string is too long");
    return s;
}

Value ReadValue(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return std::monostate{};
        case Json::value_t::boolean:
            return j.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Int32(j);
        case Json::value_t::number_float:
            return FiniteNumber(j);
        case Json::value_t::string:
            return Text(j, kMaxStringLength);
        default:
            throw DecodeError("a value must be null, a bool, an integer, a number or a string");
    }
}

Properties ReadProperties(const Json& j) {
    if (!j.is_object()) throw DecodeError("a property table was expected");
    if (j.size() > kMaxListLength) throw DecodeError("a property table is too long");
    Properties p;
    for (const auto& [k, v] : j.items()) {
        if (k.empty() || k.size() > kMaxKeyLength) throw DecodeError("a property key is empty or too long");
        p.emplace(k, ReadValue(v));
    }
    return p;
}

Values ReadValues(const Json& j) {
    if (!j.is_array()) throw DecodeError("a list was expected");
    if (j.size() > kMaxListLength) throw DecodeError("a list is too long");
    Values out;
    out.reserve(j.size());
    for (const Json& v : j) out.push_back(ReadValue(v));
    return out;
}

// The fields of one array, read in order; End() insists that none are left over.
class Reader {
public:
    Reader(const Json& array, std::size_t first) : a_(array), i_(first) {
        if (!a_.is_array()) throw DecodeError("a list was expected");
    }
    const Json& Next() {
        if (i_ >= a_.size()) throw DecodeError("too few fields");
        return a_[i_++];
    }
    std::int32_t Int() { return Int32(Next()); }
    bool Bool() {
        const Json& j = Next();
        if (!j.is_boolean()) throw DecodeError("a bool was expected");
        return j.get<bool>();
    }
    double Number() { return FiniteNumber(Next()); }
    std::string Name() { return Text(Next(), kMaxNameLength); }
    Properties Props() { return ReadProperties(Next()); }
    Values List() { return ReadValues(Next()); }
    template <std::size_t N>
    std::array<double, N> Vector() {
        Reader r(Next(), 0);
        std::array<double, N> out{};
        for (double& d : out) d = r.Number();
        r.End();
        return out;
    }
    ObjectInfo Object() {
        Reader r(Next(), 0);
        ObjectInfo o;
        o.view = r.Int();
        o.owner = r.Int();
        o.creator = r.Int();
        o.prefab = r.Name();
        o.position = r.Vector<3>();
        o.rotation = r.Vector<4>();
        o.group = r.Int();
        o.data = r.List();
        r.End();
        return o;
    }
    PlayerInfo Player() {
        Reader r(Next(), 0);
        PlayerInfo p;
        p.actor = r.Int();
        p.properties = r.Props();
        r.End();
        return p;
    }
    template <class T, class Fn>
    std::vector<T> ListOf(Fn readOne) {
        const Json& j = Next();
        if (!j.is_array()) throw DecodeError("a list was expected");
        if (j.size() > kMaxListLength) throw DecodeError("a list is too long");
        Reader r(j, 0);
        std::vector<T> out;
        for (std::size_t n = 0; n < j.size(); ++n) out.push_back(readOne(r));
        r.End();
        return out;
    }
    template <class E>
    E Enum(std::int32_t first, std::int32_t last) {
        const std::int32_t v = Int();
        if (v < first || v > last) throw DecodeError("an enumeration value is out of range");
        return static_cast<E>(v);
    }
    void End() const {
        if (i_ != a_.size()) throw DecodeError("too many fields");
    }

private:
    const Json& a_;
    std::size_t i_;
};

void Read(Reader& r, Hello& m) {
    m.protocol = r.Int();
    m.appVersion = r.Name();
}
void Read(Reader&, JoinRandom&) {}
void Read(Reader& r, CreateRoom& m) {
    m.maxPlayers = r.Int();
    m.open = r.Bool();
}
void Read(Reader&, LeaveRoom&) {}
void Read(Reader& r, SetRoomOpen& m) {
    m.open = r.Bool();
}
void Read(Reader& r, SetRoomProperties& m) {
    m.changes = r.Props();
}
void Read(Reader& r, SetPlayerProperties& m) {
    m.actor = r.Int();
    m.changes = r.Props();
}
void Read(Reader& r, RpcRequest& m) {
    m.view = r.Int();
    m.method = r.Name();
    m.args = r.List();
}
void Read(Reader& r, InstantiateRequest& m) {
    m.info = r.Object();
    m.roomObject = r.Bool();
}
void Read(Reader& r, DestroyRequest& m) {
    m.view = r.Int();
}
void Read(Reader& r, StreamSend& m) {
    m.view = r.Int();
    m.fields = r.List();
}
void Read(Reader& r, LoadScene& m) {
    m.scene = r.Name();
}
void Read(Reader& r, TimeRequest& m) {
    m.clientTime = r.Number();
}

void Read(Reader& r, Welcome& m) {
    m.protocol = r.Int();
}
void Read(Reader& r, Joined& m) {
    m.created = r.Bool();
    m.room = r.Name();
    m.actor = r.Int();
    m.master = r.Int();
    m.maxPlayers = r.Int();
    m.open = r.Bool();
    m.properties = r.Props();
    m.players = r.ListOf<PlayerInfo>([](Reader& list) { return list.Player(); });
    m.objects = r.ListOf<ObjectInfo>([](Reader& list) { return list.Object(); });
}
void Read(Reader& r, JoinFailed& m) {
    m.operation = r.Enum<JoinOperation>(1, 2);
    m.error = r.Enum<JoinError>(1, 2);
}
void Read(Reader&, Left&) {}
void Read(Reader& r, PlayerEntered& m) {
    m.player = r.Player();
}
void Read(Reader& r, PlayerLeft& m) {
    m.actor = r.Int();
}
void Read(Reader& r, MasterChanged& m) {
    m.actor = r.Int();
}
void Read(Reader& r, RoomPropertiesChanged& m) {
    m.sender = r.Int();
    m.changes = r.Props();
}
void Read(Reader& r, PlayerPropertiesChanged& m) {
    m.actor = r.Int();
    m.changes = r.Props();
}
void Read(Reader& r, RpcCall& m) {
    m.sender = r.Int();
    m.view = r.Int();
    m.method = r.Name();
    m.args = r.List();
}
void Read(Reader& r, ObjectCreated& m) {
    m.info = r.Object();
}
void Read(Reader& r, ObjectDestroyed& m) {
    m.view = r.Int();
}
void Read(Reader& r, StreamData& m) {
    m.sender = r.Int();
    m.view = r.Int();
    m.fields = r.List();
}
void Read(Reader& r, TimeReply& m) {
    m.clientTime = r.Number();
    m.relayTime = r.Number();
}
void Read(Reader& r, RoomOpenChanged& m) {
    m.open = r.Bool();
}

template <class Variant, std::size_t... I>
Variant ReadAlternative(std::size_t index, Reader& r, std::index_sequence<I...>) {
    Variant out;
    static_cast<void>(
        ((index == I ? (out.template emplace<I>(), Read(r, std::get<I>(out)), true) : false) || ...));
    return out;
}

template <class Variant>
std::optional<Variant> DecodeVariant(std::span<const std::uint8_t> bytes, std::int64_t base,
                                     std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Variant> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("an empty message");
    BoundedBuilder builder;
    try {
        if (!Json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &builder,
                             Json::input_format_t::msgpack, true))
            return fail(builder.error.empty() ? "not one well-formed MessagePack value" : builder.error);
        const Json& a = builder.root;
        if (!a.is_array() || a.empty()) return fail("a message must be a non-empty list");
        const Json& type = a[0];
        if (!type.is_number_integer()) return fail("the message type must be an integer");
        const std::int64_t index = type.get<std::int64_t>() - base;
        if (index < 0 || index >= static_cast<std::int64_t>(std::variant_size_v<Variant>))
            return fail("an unknown message type");
        Reader r(a, 1);
        Variant out = ReadAlternative<Variant>(static_cast<std::size_t>(index), r,
                                               std::make_index_sequence<std::variant_size_v<Variant>>{});
        r.End();
        return out;
    } catch (const DecodeError& e) {
        return fail(e.what());
    } catch (const nlohmann::json::exception&) {
        return fail("not one well-formed MessagePack value");
    }
}

}  // namespace

Bytes Encode(const ClientMessage& message) {
    return EncodeVariant(message, kClientTypeBase);
}
Bytes Encode(const RelayMessage& message) {
    return EncodeVariant(message, kRelayTypeBase);
}

std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes, std::string* error) {
    return DecodeVariant<ClientMessage>(bytes, kClientTypeBase, error);
}

std::optional<RelayMessage> DecodeRelayMessage(std::span<const std::uint8_t> bytes, std::string* error) {
    return DecodeVariant<RelayMessage>(bytes, kRelayTypeBase, error);
}

std::uint8_t ChannelOf(const ClientMessage& message) {
    return std::holds_alternative<StreamSend>(message) ? kStreamChannel : kReliableChannel;
}

std::uint8_t ChannelOf(const RelayMessage& message) {
    return std::holds_alternative<StreamData>(message) ? kStreamChannel : kReliableChannel;
}

std::string_view NameOf(const ClientMessage& message) {
    static constexpr std::string_view kNames[] = {"Hello",
                                                  "JoinRandom",
                                                  "CreateRoom",
                                                  "LeaveRoom",
                                                  "SetRoomOpen",
                                                  "SetRoomProperties",
                                                  "SetPlayerProperties",
                                                  "RpcRequest",
                                                  "InstantiateRequest",
                                                  "DestroyRequest",
                                                  "StreamSend",
                                                  "LoadScene",
                                                  "TimeRequest"};
    static_assert(std::size(kNames) == std::variant_size_v<ClientMessage>);
    return kNames[message.index()];
}

}  // namespace ew::wire
