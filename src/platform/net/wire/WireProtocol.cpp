/*
 * Converts messages between typed structs and MessagePack bytes, and merges property tables.
 * Encoding puts a type number and then the message's kFields into a JSON array, which is
 * serialised. Decoding goes the other way: BoundedBuilder builds the tree under a nesting limit,
 * and Reader hands its elements in order to the ReadField overloads, which check types and ranges.
 * A failed check throws DecodeError, which DecodeVariant turns into std::nullopt and a reason.
 */
#include "platform/net/wire/WireProtocol.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ew::wire {

namespace {

using Json = nlohmann::json;

// Message types: the index of the alternative in its variant, plus a base per direction.
constexpr std::int64_t kClientTypeBase = 1;
// The two ranges do not overlap: 13 client messages take 1 to 13 and 15 relay messages take 64 to
// 78. A message decoded for the wrong direction is therefore an unknown type. Inserting an
// alternative in the middle of a variant renumbers those after it.
constexpr std::int64_t kRelayTypeBase = 64;

// Thrown by the readers at any depth and caught in DecodeVariant, which passes its text on as the
// error.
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
    // A false result tells the parser to stop, so nothing after the refused element is built.
    bool binary(Json::binary_t&) { return Fail("binary values are not allowed"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    // The parser also ends up here when bytes follow the first complete value, because
    // DecodeVariant asks for strict parsing.
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) {
        return Fail("not one well-formed MessagePack value");
    }

private:
    bool Fail(const char* why) {
        // The first reason is kept.
        if (error.empty()) error = why;
        return false;
    }
    // Stores a value at the current position: as the root, at the end of the innermost open array,
    // or under the last key of the innermost open object. The result points to the stored value,
    // which Open needs for its stack.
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
        // A repeated key overwrites the earlier value, so the last one counts.
        Json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Add(Json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json container) {
        // Checked before the push, so with kMaxNesting at 4 a fifth open container is refused.
        // Joined needs all four: the message, its list of players, one PlayerInfo array and that
        // player's property table.
        if (static_cast<int>(stack_.size()) >= kMaxNesting) return Fail("nested too deeply");
        stack_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    // The open containers, outermost first. An array may move its elements when it grows, but a
    // parent receives no new element while its child is open, so these pointers stay valid.
    std::vector<Json*> stack_;
    std::string key_;
};

// --- values, written ------------------------------------------------------------------------

Json ValueJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            // Null needs its own branch, while the other alternatives convert directly and keep
            // their kind. A double of 2.0 is written as a float and reads back as a double, not as
            // an integer.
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

// --- values, read ---------------------------------------------------------------------------

double FiniteNumber(const Json& j) {
    // Integers are accepted where a double is due, so 2 and 2.0 both give 2.0. NaN and the
    // infinities are refused, and with them the whole message.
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
    // Unsigned comes first because is_number_integer() is also true for unsigned values. Read as
    // int64, the largest uint64 would turn into -1 and pass the range check below.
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
    // A reference, so an overlong string is refused before it is copied. The limit counts bytes,
    // not characters.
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
            // An integer that does not fit 32 bits is refused rather than widened to a double.
            return Int32(j);
        case Json::value_t::number_float:
            return FiniteNumber(j);
        case Json::value_t::string:
            return Text(j, kMaxStringLength);
        default:
            // Arrays and objects land here, which keeps values flat.
            throw DecodeError("a value must be null, a bool, an integer, a number or a string");
    }
}

Properties ReadProperties(const Json& j) {
    if (!j.is_object()) throw DecodeError("a property table was expected");
    // Repeated keys were already merged by the builder, so this counts distinct keys.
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
    // Checked before reserve, so the input cannot ask for more than kMaxListLength places.
    if (j.size() > kMaxListLength) throw DecodeError("a list is too long");
    Values out;
    out.reserve(j.size());
    for (const Json& v : j) out.push_back(ReadValue(v));
    return out;
}

// The fields of one array, read in order; End() insists that none are left over.
class Reader {
public:
    // A message starts at 1, past its type number, and a nested array starts at 0. Only a
    // reference is kept, so the parsed tree must outlive the Reader.
    Reader(const Json& array, std::size_t first) : a_(array), i_(first) {
        if (!a_.is_array()) throw DecodeError("a list was expected");
    }
    const Json& Next() {
        if (i_ >= a_.size()) throw DecodeError("too few fields");
        return a_[i_++];
    }
    void End() const {
        if (i_ != a_.size()) throw DecodeError("too many fields");
    }

private:
    const Json& a_;
    std::size_t i_;
};

// --- fields ---------------------------------------------------------------------------------
// One WriteField and one ReadField per kind of field; a type's kFields says which, in what order.

template <class T>
concept Record = requires {
    T::kFields;
};

// Declared ahead because records nest: WriteField for a record calls WriteFields, which calls
// WriteField again for each member.
template <Record M>
void WriteFields(Json& a, const M& m);
template <Record M>
void ReadFields(Reader& r, M& m);

void WriteField(Json& a, std::int32_t v) {
    a.push_back(v);
}
void WriteField(Json& a, bool v) {
    a.push_back(v);
}
void WriteField(Json& a, double v) {
    a.push_back(v);
}
void WriteField(Json& a, const std::string& v) {
    a.push_back(v);
}
void WriteField(Json& a, const Properties& v) {
    a.push_back(PropertiesJson(v));
}
void WriteField(Json& a, const Values& v) {
    a.push_back(ValuesJson(v));
}
template <std::size_t N>
void WriteField(Json& a, const std::array<double, N>& v) {
    Json out = Json::array();
    for (double d : v) out.push_back(d);
    a.push_back(std::move(out));
}
template <class E>
requires std::is_enum_v<E>
void WriteField(Json& a, E v) {
    a.push_back(static_cast<std::underlying_type_t<E>>(v));
}
// A nested record becomes an array of its own instead of being spliced into the parent's fields. A
// PlayerInfo with actor 1 and no properties is written as [1, {}], and a list holding just that
// player as [[1, {}]].
template <Record T>
void WriteField(Json& a, const T& v) {
    Json out = Json::array();
    WriteFields(out, v);
    a.push_back(std::move(out));
}
template <Record T>
void WriteField(Json& a, const std::vector<T>& v) {
    Json out = Json::array();
    for (const T& x : v) WriteField(out, x);
    a.push_back(std::move(out));
}

void ReadField(Reader& r, std::int32_t& v) {
    v = Int32(r.Next());
}
void ReadField(Reader& r, bool& v) {
    const Json& j = r.Next();
    // Strict: 0 and 1 do not pass for false and true.
    if (!j.is_boolean()) throw DecodeError("a bool was expected");
    v = j.get<bool>();
}
void ReadField(Reader& r, double& v) {
    v = FiniteNumber(r.Next());
}
// Strings outside values name things: app versions, rooms, methods, prefabs, scenes.
void ReadField(Reader& r, std::string& v) {
    v = Text(r.Next(), kMaxNameLength);
}
void ReadField(Reader& r, Properties& v) {
    v = ReadProperties(r.Next());
}
void ReadField(Reader& r, Values& v) {
    v = ReadValues(r.Next());
}
template <std::size_t N>
void ReadField(Reader& r, std::array<double, N>& v) {
    // The length must be exactly N: Next throws on too few numbers and End on too many.
    Reader inner(r.Next(), 0);
    for (double& d : v) ReadField(inner, d);
    inner.End();
}
template <class E>
requires std::is_enum_v<E>
void ReadField(Reader& r, E& v) {
    std::int32_t n = 0;
    ReadField(r, n);
    // E{} merely selects the LastOf overload, so each wire enumeration needs one, and it must move
    // when an enumerator is appended. For JoinError the last value is 2, so 0 and 3 are both
    // refused.
    if (n < 1 || n > static_cast<std::int32_t>(LastOf(E{})))
        throw DecodeError("an enumeration value is out of range");
    v = static_cast<E>(n);
}
template <Record T>
void ReadField(Reader& r, T& v) {
    Reader inner(r.Next(), 0);
    ReadFields(inner, v);
    inner.End();
}
template <Record T>
void ReadField(Reader& r, std::vector<T>& v) {
    const Json& j = r.Next();
    if (!j.is_array()) throw DecodeError("a list was expected");
    // The length is checked before the vector is sized from it. The loop then reads exactly that
    // many items, so no End() call is needed.
    if (j.size() > kMaxListLength) throw DecodeError("a list is too long");
    Reader items(j, 0);
    v.assign(j.size(), T{});
    for (T& x : v) ReadField(items, x);
}

// Defined below the WriteField overloads on purpose: for built-in and standard library types a
// template finds only functions declared before it. A new overload for such a type must go above
// this point.
template <Record M>
void WriteFields(Json& a, const M& m) {
    std::apply([&](auto... field) { (WriteField(a, m.*field), ...); }, M::kFields);
}

template <Record M>
void ReadFields(Reader& r, M& m) {
    // The comma fold runs from left to right, so fields are read in kFields order. An empty
    // kFields reads nothing, as for LeaveRoom.
    std::apply([&](auto... field) { (ReadField(r, m.*field), ...); }, M::kFields);
}

template <class Variant, std::size_t... I>
Variant ReadAlternative(std::size_t index, Reader& r, std::index_sequence<I...>) {
    Variant out;
    // Turns the run-time index into a compile-time one: the fold compares it with each I, and the
    // match creates that alternative, fills it and ends the search. The caller must have checked
    // the range, since without a match the first alternative would come back with its defaults.
    static_cast<void>(
        ((index == I ? (out.template emplace<I>(), ReadFields(r, std::get<I>(out)), true) : false) || ...));
    return out;
}

template <class Variant>
Bytes EncodeVariant(const Variant& message, std::int64_t base) {
    // The decoder's limits are not applied here, so a name longer than kMaxNameLength encodes
    // without complaint and is refused on arrival.
    Json a = Json::array();
    a.push_back(base + static_cast<std::int64_t>(message.index()));
    std::visit([&](const auto& m) { WriteFields(a, m); }, message);
    return Json::to_msgpack(a);
}

template <class Variant>
std::optional<Variant> DecodeVariant(std::span<const std::uint8_t> bytes, std::int64_t base,
                                     std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Variant> {
        // Callers may pass a null error when they do not need the reason.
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
        // Emptiness is checked before a[0], because reading a missing element of a const array is
        // undefined.
        if (!a.is_array() || a.empty()) return fail("a message must be a non-empty list");
        const Json& type = a[0];
        if (!type.is_number_integer()) return fail("the message type must be an integer");
        // For [3, 2, true] from a client the index is 3 - 1 = 2, which is CreateRoom. The Reader
        // then starts at element 1 and gives maxPlayers 2 and open true.
        const std::int64_t index = type.get<std::int64_t>() - base;
        if (index < 0 || index >= static_cast<std::int64_t>(std::variant_size_v<Variant>))
            return fail("an unknown message type");
        Reader r(a, 1);
        Variant out = ReadAlternative<Variant>(static_cast<std::size_t>(index), r,
                                               std::make_index_sequence<std::variant_size_v<Variant>>{});
        // Surplus fields are refused too, so even a field appended to a message breaks peers with
        // the older layout.
        r.End();
        return out;
    } catch (const DecodeError& e) {
        return fail(e.what());
    } catch (const nlohmann::json::exception&) {
        return fail("not one well-formed MessagePack value");
    }
}

}  // namespace

bool MergeProperties(Properties& table, const Properties& changes, std::size_t maxEntries) {
    // The final size is worked out before anything is touched, so a refusal leaves the table as it
    // was. Overwriting a present key or removing an absent one does not count. With two keys and a
    // limit of two, removing one and adding another passes, whatever their order.
    std::size_t size = table.size();
    for (const auto& [key, value] : changes) {
        const bool present = table.find(key) != table.end();
        const bool removing = std::holds_alternative<std::monostate>(value);
        if (present && removing)
            --size;
        else if (!present && !removing)
            ++size;
    }
    if (size > maxEntries) return false;
    for (const auto& [key, value] : changes) {
        if (std::holds_alternative<std::monostate>(value))
            table.erase(key);
        else
            table.insert_or_assign(key, value);
    }
    return true;
}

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
    // Newer state replaces older state, so streams can do without redelivery.
    return std::holds_alternative<StreamSend>(message) ? kStreamChannel : kReliableChannel;
}

std::uint8_t ChannelOf(const RelayMessage& message) {
    return std::holds_alternative<StreamData>(message) ? kStreamChannel : kReliableChannel;
}

std::string_view NameOf(const ClientMessage& message) {
    // Indexed by the variant's alternative, so the order must match ClientMessage. The assertion
    // below compares only the counts and would not notice two swapped names.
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
