// The shared message schema: every message survives a round trip, and the decoder refuses every
// kind of malformed input with a reason instead of guessing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/net/wire/WireProtocol.h"

namespace ew::wire {
namespace {

// Both message tables embed this object, and the layout test spells out its fields by hand, so a
// changed value here must be changed in that list too. The trailing values mix an integer, a bool
// and a string to cover several kinds at once.
const ObjectInfo kObject{
    1001, 1, 1, "Walker", {1, 2.5, -3}, {0, 0.7071, 0, 0.7071}, 0, {1, true, std::string("x")}};

// The round-trip test covers just the rows listed here, so a new client message needs a row of its
// own. Between them the rows carry null, bool, negative integer, fraction and string values.
const ClientMessage kClientMessages[] = {
    Hello{kProtocolVersion, "1.4.0"},
    JoinRandom{},
    CreateRoom{2, false},
    LeaveRoom{},
    SetRoomOpen{false},
    SetRoomProperties{{{"sn", 2}, {"name", std::string("a")}}},
    SetPlayerProperties{2, {{"pl", 2}, {"en", true}, {"go", std::monostate{}}, {"t", 0.25}}},
    RpcRequest{1001, "Win", {std::int32_t{-5}, 2.0, std::string("s")}},
    InstantiateRequest{kObject, true},
    DestroyRequest{1001},
    StreamSend{5, {true, false}, 12.5},
    LoadScene{"VSBattle"},
    TimeRequest{12.5},
};

// Order matters in one place: the layout test takes entry 1 as the Joined message, so a row
// inserted before it would break that comparison. StreamData carries the smallest 32-bit integer
// and 1e300, which a detour through a narrower integer or a float would spoil.
const RelayMessage kRelayMessages[] = {
    Welcome{},
    Joined{true, "room-1", 2, 1, 2, true, {{"sn", 1}}, {{1, {{"pl", 1}}}, {2, {}}}, {kObject}},
    JoinFailed{JoinOperation::CreateRoom, JoinError::ServerFull},
    Left{},
    PlayerEntered{{2, {{"en", false}}}},
    PlayerLeft{2},
    MasterChanged{2},
    RoomPropertiesChanged{0, {{"curScn", std::string("VSBattle")}}},
    PlayerPropertiesChanged{1, {{"go", std::monostate{}}}},
    RpcCall{1, 1001, "Draw", {}},
    ObjectCreated{kObject},
    ObjectDestroyed{1001},
    StreamData{1, 1001, {std::numeric_limits<std::int32_t>::min(), 1e300}, -0.25},
    TimeReply{1.5, 99.25},
    RoomOpenChanged{false},
};

TEST(WireProtocolTest, EveryClientMessageRoundTripsOnItsChannel) {
    for (const ClientMessage& m : kClientMessages) {
        std::string error;
        // No channel is passed to the decoder, so the channel rule is checked separately after the
        // loop.
        const auto back = DecodeClientMessage(Encode(m), &error);
        // Must be an ASSERT, because the next check dereferences the result.
        ASSERT_TRUE(back) << NameOf(m) << ": " << error;
        EXPECT_EQ(*back, m) << NameOf(m);
        // Relay messages and client messages never read as each other.
        EXPECT_FALSE(DecodeRelayMessage(Encode(m))) << NameOf(m);
    }
    EXPECT_EQ(ChannelOf(ClientMessage{StreamSend{}}), kStreamChannel);
    EXPECT_EQ(ChannelOf(ClientMessage{RpcRequest{}}), kReliableChannel);
}

TEST(WireProtocolTest, EveryRelayMessageRoundTrips) {
    for (const RelayMessage& m : kRelayMessages) {
        std::string error;
        // A failure prints the variant's zero-based index, which is not the type number that leads
        // the message on the wire.
        const auto back = DecodeRelayMessage(Encode(m), &error);
        ASSERT_TRUE(back) << m.index() << ": " << error;
        EXPECT_EQ(*back, m) << m.index();
    }
    EXPECT_EQ(ChannelOf(RelayMessage{StreamData{}}), kStreamChannel);
}

// Both ends read and write through the same field lists, so a reordered list would still round-trip;
// the layout on the wire is pinned here instead (a change to it must raise kProtocolVersion).
TEST(WireProtocolTest, FieldsGoOnTheWireInTheirDeclaredOrder) {
    using J = nlohmann::json;
    // Position, rotation and values are lists nested inside the object's own list. The JSON
    // library compares 1 and 1.0 as equal, so this test pins order and nesting, while the kind of
    // a number is pinned by the next test.
    const J object = J::array({1001, 1, 1, "Walker", J::array({1.0, 2.5, -3.0}),
                               J::array({0.0, 0.7071, 0.0, 0.7071}), 0, J::array({1, true, "x"})});
    // The type number comes first, then the fields: CreateRoom{2, true} becomes [3, 2, true].
    // Property tables travel as maps, with null marking a removal.
    const std::pair<ClientMessage, J> client[] = {
        {Hello{kProtocolVersion, "1.4.0"}, J::array({1, kProtocolVersion, "1.4.0"})},
        {CreateRoom{2, true}, J::array({3, 2, true})},
        {SetPlayerProperties{2, {{"go", std::monostate{}}}}, J::array({7, 2, J::object({{"go", nullptr}})})},
        {InstantiateRequest{kObject, true}, J::array({9, object, true})},
        {StreamSend{1001, {1.5, true}, 12.25}, J::array({11, 1001, J::array({1.5, true}), 12.25})},
    };
    // Parsing with the JSON library instead of DecodeClientMessage keeps the check independent of
    // the field lists that Encode shares with the decoder.
    for (const auto& [m, layout] : client) EXPECT_EQ(J::from_msgpack(Encode(m)), layout) << NameOf(m);
    // Each player is a pair of actor and property map, and an empty table is still written as an
    // empty map, not as a list. Enums travel as plain integers.
    const std::pair<RelayMessage, J> relay[] = {
        {kRelayMessages[1],
         J::array({65, true, "room-1", 2, 1, 2, true, J::object({{"sn", 1}}),
                   J::array({J::array({1, J::object({{"pl", 1}})}), J::array({2, J::object()})}),
                   J::array({object})})},
        {JoinFailed{JoinOperation::CreateRoom, JoinError::ServerFull}, J::array({66, 2, 2})},
        {RoomPropertiesChanged{1, {{"sn", 2}}}, J::array({71, 1, J::object({{"sn", 2}})})},
        {RpcCall{1, 1001, "Draw", {}}, J::array({73, 1, 1001, "Draw", J::array()})},
        {StreamData{2, 1001, {1.5, true}, 12.25}, J::array({76, 2, 1001, J::array({1.5, true}), 12.25})},
        {TimeReply{1.5, 99.25}, J::array({77, 1.5, 99.25})},
    };
    for (const auto& [m, layout] : relay) EXPECT_EQ(J::from_msgpack(Encode(m)), layout) << m.index();
}

TEST(WireProtocolTest, IntegersAndNumbersKeepTheirKinds) {
    // 3 and 3.0 are different property values: an int written stays an int.
    const auto back = DecodeClientMessage(Encode(SetRoomProperties{{{"i", 3}, {"d", 3.0}}}));
    ASSERT_TRUE(back);
    const Properties& p = std::get<SetRoomProperties>(*back).changes;
    // The held type is asked for directly, since a numeric comparison would accept 3.0 in place of
    // 3.
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(p.at("i")));
    EXPECT_TRUE(std::holds_alternative<double>(p.at("d")));
}

// Builds messages that the typed structs cannot express, such as a wrong field count or a string
// where a number belongs.
Bytes Pack(const nlohmann::json& j) {
    return nlohmann::json::to_msgpack(j);
}

struct Malformed {
    const char* what;
    Bytes bytes;
};

TEST(WireProtocolTest, MalformedInputIsRefusedWithAReason) {
    using J = nlohmann::json;
    Bytes truncated = Encode(ClientMessage{Hello{kProtocolVersion, "1.4.0"}});
    // The version string is the last field, so it now declares five characters and has only four.
    truncated.pop_back();
    Bytes trailing = Encode(ClientMessage{LeaveRoom{}});
    // 0xc0 is a complete MessagePack nil, so the message before it is whole and only the surplus
    // byte is wrong.
    trailing.push_back(0xc0);
    // Most rows break one rule in an otherwise plausible message. [3, 2] lacks CreateRoom's second
    // field, and [4, 1] gives LeaveRoom one it does not have. 4294967296 is 2^32, which would
    // become 0 if cut to 32 bits. The overlong rows are built from the limit constants plus one,
    // so they follow a changed limit. The last row declares 4294967295 elements but holds one byte
    // of them.
    const Malformed cases[] = {
        {"empty", {}},
        {"not a list", Pack(J::object({{"t", 1}}))},
        {"empty list", Pack(J::array())},
        {"type not an integer", Pack(J::array({"Hello"}))},
        {"unknown type", Pack(J::array({40}))},
        {"relay type from a client", Pack(J::array({64, 1}))},
        {"too few fields", Pack(J::array({3, 2}))},
        {"too many fields", Pack(J::array({4, 1}))},
        {"wrong field kind", Pack(J::array({3, "two", true}))},
        {"integer beyond 32 bits", Pack(J::array({7, 4294967296LL, J::object()}))},
        {"value of a list kind", Pack(J::array({6, J::object({{"k", J::array({1})}})}))},
        {"empty key", Pack(J::array({6, J::object({{"", 1}})}))},
        {"overlong key", Pack(J::array({6, J::object({{std::string(kMaxKeyLength + 1, 'k'), 1}})}))},
        {"overlong name", Pack(J::array({1, 1, std::string(kMaxNameLength + 1, 'v')}))},
        {"short position",
         Pack(J::array({9,
                        J::array({1001, 0, 0, "W", J::array({1, 2}), J::array({0, 0, 0, 1}), 0, J::array()}),
                        false}))},
        {"nested too deeply", Pack(J::array({11, 5, J::array({J::array({J::array({J::array({1})})})})}))},
        {"binary value", Pack(J::array({11, 5, J::binary({1, 2, 3})}))},
        {"truncated", truncated},
        {"trailing bytes", trailing},
        {"reserved byte", {0x92, 0x0d, 0xc1}},
        {"declared length beyond the data", {0xdd, 0xff, 0xff, 0xff, 0xff, 0x0d}},
    };
    for (const Malformed& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(DecodeClientMessage(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(WireProtocolTest, NumbersMustBeFinite) {
    using J = nlohmann::json;
    std::string error;
    EXPECT_FALSE(DecodeClientMessage(Pack(J::array({13, std::numeric_limits<double>::quiet_NaN()})), &error));
    EXPECT_FALSE(DecodeClientMessage(Pack(J::array({13, std::numeric_limits<double>::infinity()})), &error));
    // Type 13 is TimeRequest, whose field is a floating-point number. Widening 7 is accepted here,
    // unlike in property values, where an integer keeps its kind.
    EXPECT_TRUE(DecodeClientMessage(Pack(J::array({13, 7})), &error));  // an integer reads as a number
}

// MergeProperties changes the table in place, and its last argument is the largest number of keys
// the result may have.
TEST(WireProtocolTest, MergeRemovesNullsAndKeepsTheLimit) {
    Properties table{{"a", 1}, {"b", true}};
    EXPECT_TRUE(MergeProperties(table, {{"a", std::monostate{}}, {"c", 2.5}, {"gone", std::monostate{}}}, 2));
    // Key a is removed, c is added, and the null for the absent key gone does nothing, which
    // leaves exactly two keys.
    EXPECT_EQ(table, (Properties{{"b", true}, {"c", 2.5}}));
    // A third key would pass the limit: refused whole.
    EXPECT_FALSE(MergeProperties(table, {{"b", false}, {"d", 1}}, 2));
    // The result would have held b, c and d. That b is still true shows that even the replacement,
    // which alone would have fitted, was not applied.
    EXPECT_EQ(table, (Properties{{"b", true}, {"c", 2.5}}));
    // Replacing and removing in one change stays within it.
    EXPECT_TRUE(MergeProperties(table, {{"b", std::monostate{}}, {"d", 1}, {"c", 1}}, 2));
    // The limit counts the resulting keys, not the entries of the change: three entries are
    // accepted because two keys minus b plus d is still two. Key c also goes from a double to an
    // integer, so a replacement may change the kind.
    EXPECT_EQ(table, (Properties{{"c", 1}, {"d", 1}}));
}

}  // namespace
}  // namespace ew::wire
