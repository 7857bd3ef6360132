// The relay trusts no client: a message that breaks the rules closes its sender, with the reason
// in one log line, and the room goes on for everybody else.
#include <gtest/gtest.h>

#include <random>

#include "net/NetFixture.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkView.h"

namespace ew::test {
namespace {

struct Misdeed {
    const char* name;
    // What the hostile client (actor 2, not master) sends; ownView is an object of the honest master.
    std::function<void(RawClient&, std::int32_t ownView)> send;
    wire::CloseCode expected;
};

const Misdeed kMisdeeds[] = {
    {"another player's property",
     [](RawClient& r, std::int32_t) {
         r.Send(wire::SetPlayerProperties{1, {{"go", true}}});
     },
     wire::CloseCode::RuleViolation},
    {"a stream of another player's object",
     [](RawClient& r, std::int32_t view) {
         r.Send(wire::StreamSend{view, {1}});
     },
     wire::CloseCode::RuleViolation},
    {"a destroy of another player's object",
     [](RawClient& r, std::int32_t view) { r.Send(wire::DestroyRequest{view}); },
     wire::CloseCode::RuleViolation},
    {"a stream of a scene view while not master",
     [](RawClient& r, std::int32_t) {
         r.Send(wire::StreamSend{5, {true, false}});
     },
     wire::CloseCode::RuleViolation},
    {"an object in another player's id range",
     [](RawClient& r, std::int32_t) {
         r.Send(wire::InstantiateRequest{{.view = 1005, .prefab = "Walker"}, false});
     },
     wire::CloseCode::RuleViolation},
    {"an interest group one past the range",
     [](RawClient& r, std::int32_t) {
         r.Send(wire::InstantiateRequest{{.view = 2001, .prefab = "Walker", .group = 256}, false});
     },
     wire::CloseCode::RuleViolation},
    {"an interest group one below the range",
     [](RawClient& r, std::int32_t) {
         r.Send(wire::InstantiateRequest{{.view = 2001, .prefab = "Walker", .group = -1}, false});
     },
     wire::CloseCode::RuleViolation},
    {"a room object while not master",
     [](RawClient& r, std::int32_t) {
         r.Send(wire::InstantiateRequest{{.view = 2001, .prefab = "Walker"}, true});
     },
     wire::CloseCode::RuleViolation},
    {"the relay's scene property",
     [](RawClient& r, std::int32_t) {
         r.Send(wire::SetRoomProperties{{{"curScn", std::string("X")}}});
     },
     wire::CloseCode::RuleViolation},
    {"a scene load while not master", [](RawClient& r, std::int32_t) { r.Send(wire::LoadScene{"Arena"}); },
     wire::CloseCode::RuleViolation},
    {"a second Hello",
     [](RawClient& r, std::int32_t) {
         r.Send(wire::Hello{wire::kProtocolVersion, "1.4.0"});
     },
     wire::CloseCode::RuleViolation},
    {"a stream on the reliable channel",
     [](RawClient& r, std::int32_t) {
         r.SendBytes(wire::Encode(wire::ClientMessage{wire::StreamSend{2001, {}}}), wire::kReliableChannel);
     },
     wire::CloseCode::RuleViolation},
    {"bytes that are no message",
     [](RawClient& r, std::int32_t) {
         const std::uint8_t junk[] = {0xc1, 0xff, 0x00, 0x13};
         r.SendBytes(junk);
     },
     wire::CloseCode::RuleViolation},
    {"a message over the size limit",
     [](RawClient& r, std::int32_t) {
         r.Send(wire::SetPlayerProperties{2,
                                          {{"big", std::string(1000, 'x')},
                                           {"big2", std::string(1000, 'y')},
                                           {"big3", std::string(1000, 'z')},
                                           {"big4", std::string(1000, 'w')},
                                           {"big5", std::string(1000, 'v')}}});
     },
     wire::CloseCode::RuleViolation},
    {"a flood of messages",
     [](RawClient& r, std::int32_t) {
         for (int i = 0; i < 400; ++i) r.Send(wire::TimeRequest{0});
     },
     wire::CloseCode::RateLimited},
};

class RelayRulesTest : public NetFixture, public ::testing::WithParamInterface<Misdeed> {};

TEST_P(RelayRulesTest, OffenderIsClosedAndTheRoomCarriesOn) {
    Peer& honest = AddPeer();
    Enter(honest, "1.4.0", 3);
    GameObject* walker = honest.net->Instantiate("Walker", {}, Quat(1, 0, 0, 0));
    ASSERT_NE(walker, nullptr);
    const std::int32_t view = walker->GetComponent<NetworkView>()->viewId();
    RawClient& hostile = AddRaw();
    EnterRaw(hostile);
    ASSERT_EQ(hostile.Last<wire::Joined>()->actor, 2);
    ASSERT_TRUE(Pump([&] { return honest.notes.Saw("entered 2"); }));

    relayLog.clear();
    GetParam().send(hostile, view);
    ASSERT_TRUE(Pump([&] { return hostile.closed; }));
    EXPECT_EQ(hostile.closeCode, GetParam().expected);
    ASSERT_EQ(relayLog.size(), 1u);
    EXPECT_NE(relayLog[0].find("closed client"), std::string::npos);
    EXPECT_LT(relayLog[0].size(), 200u);  // a reason, never the payload

    // Nothing the offender sent took effect, and the honest player goes on as before.
    ASSERT_TRUE(Pump([&] { return honest.notes.Saw("playerLeft 2"); }));
    EXPECT_TRUE(honest.net->InRoom());
    EXPECT_TRUE(honest.net->IsMasterClient());
    EXPECT_FALSE(honest.net->LocalPlayer()->properties.contains("go"));
    EXPECT_FALSE(honest.net->room()->properties.contains("curScn"));
    EXPECT_FALSE(walker->destroyPending());
    honest.net->SetLocalPlayerProperties({{"en", true}});
    ASSERT_TRUE(Pump([&] { return honest.net->LocalPlayer()->properties.contains("en"); }));
    EXPECT_EQ(relay().Stats().closedForRules, 1u);
}

INSTANTIATE_TEST_SUITE_P(Misdeeds, RelayRulesTest, ::testing::ValuesIn(kMisdeeds), [](const auto& p) {
    std::string name;
    for (const char* c = p.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

class RelayDoorTest : public NetFixture {
protected:
    // A raw client alone in a room it made: actor 1, its object ids from 1001.
    void CreateRawRoom(RawClient& r) {
        ASSERT_TRUE(Pump([&] { return r.connected; }));
        r.Send(wire::Hello{wire::kProtocolVersion, "1.4.0"});
        r.Send(wire::CreateRoom{2, true});
        ASSERT_TRUE(Pump([&] { return r.Last<wire::Joined>() != nullptr || r.closed; }));
        ASSERT_EQ(r.Last<wire::Joined>()->actor, 1);
    }
    // Messages are handled in order: the answer to a time request sent last shows that everything
    // before it was taken without closing the sender.
    void ExpectTakenSoFar(RawClient& r) {
        r.Send(wire::TimeRequest{2.0});
        ASSERT_TRUE(Pump([&] { return r.Last<wire::TimeReply>() != nullptr || r.closed; }));
        EXPECT_FALSE(r.closed);
    }
};

TEST_F(RelayDoorTest, AnotherProtocolVersionIsTurnedAway) {
    RawClient& r = AddRaw();
    ASSERT_TRUE(Pump([&] { return r.connected; }));
    r.Send(wire::Hello{wire::kProtocolVersion + 1, "1.4.0"});
    ASSERT_TRUE(Pump([&] { return r.closed; }));
    EXPECT_EQ(r.closeCode, wire::CloseCode::ProtocolMismatch);
}

TEST_F(RelayDoorTest, MessagesBeforeHelloAndSilenceAfterConnectingAreRefused) {
    StartRelay({.helloTimeoutMs = 50});
    RawClient& early = AddRaw();
    RawClient& mute = AddRaw();
    ASSERT_TRUE(Pump([&] { return early.connected && mute.connected; }));
    // A time request is answered in any other stage, so only the Hello gate refuses it here.
    early.Send(wire::TimeRequest{1.0});
    ASSERT_TRUE(Pump([&] { return early.closed && mute.closed; }));
    EXPECT_EQ(early.closeCode, wire::CloseCode::RuleViolation);
    EXPECT_EQ(early.Last<wire::TimeReply>(), nullptr);
    EXPECT_EQ(mute.closeCode, wire::CloseCode::HelloTimeout);
}

TEST_F(RelayDoorTest, InterestGroupsAtTheEndsOfTheRangeAreTaken) {
    RawClient& r = AddRaw();
    CreateRawRoom(r);
    r.Send(wire::InstantiateRequest{{.view = 1001, .prefab = "Walker", .group = 0}, false});
    r.Send(wire::InstantiateRequest{{.view = 1002, .prefab = "Walker", .group = 255}, false});
    ExpectTakenSoFar(r);
}

TEST_F(RelayDoorTest, ARoomTakesItsLimitOfObjectsAndNotOneMore) {
    StartRelay({.maxObjectsPerRoom = 2});
    RawClient& r = AddRaw();
    CreateRawRoom(r);
    r.Send(wire::InstantiateRequest{{.view = 1001, .prefab = "Walker"}, false});
    r.Send(wire::InstantiateRequest{{.view = 1002, .prefab = "Walker"}, false});
    ExpectTakenSoFar(r);
    relayLog.clear();
    r.Send(wire::InstantiateRequest{{.view = 1003, .prefab = "Walker"}, false});
    ASSERT_TRUE(Pump([&] { return r.closed; }));
    EXPECT_EQ(r.closeCode, wire::CloseCode::RuleViolation);
    ASSERT_EQ(relayLog.size(), 1u);
    EXPECT_NE(relayLog[0].find("too many objects in the room"), std::string::npos) << relayLog[0];
}

// Every raw client here says Hello and stays, the way a flood of idle connections would.
class RelayFloodTest : public NetFixture {
protected:
    std::vector<RawClient*> Flood(const char* source, int count) {
        std::vector<RawClient*> clients;
        for (int i = 0; i < count; ++i) {
            RawClient& r = AddRaw(source);
            EXPECT_TRUE(Pump([&] { return r.connected || r.closed; })) << source << " " << i;
            if (r.connected && !r.closed) r.Send(wire::Hello{wire::kProtocolVersion, "1.4.0"});
            PumpRounds(5);
            clients.push_back(&r);
        }
        return clients;
    }
    static int Open(const std::vector<RawClient*>& clients) {
        int open = 0;
        for (const RawClient* r : clients) open += r->connected && !r->closed;
        return open;
    }
    // Two players from another address meet in a room.
    void APairMeets() {
        Peer& a = AddPeer();
        Peer& b = AddPeer();
        Enter(a);
        Enter(b);
        ASSERT_TRUE(Pump([&] { return a.notes.Saw("entered 2"); }));
        EXPECT_EQ(b.net->room()->name, a.net->room()->name);
    }
};

TEST_F(RelayFloodTest, OneAddressGetsItsCapAndNotOneMore) {
    StartRelay({.maxClientsPerAddress = 3});
    const auto flood = Flood("127.0.0.2", 4);
    ASSERT_TRUE(Pump([&] { return flood[3]->closed; }));
    PumpRounds(20);
    EXPECT_EQ(Open(flood), 3);
    EXPECT_EQ(relay().Stats().refusedConnections, 1u);
    APairMeets();
    // A place given back is free for the same address again.
    flood[0]->Disconnect();
    ASSERT_TRUE(Pump([&] { return relay().ClientCount() == 4; }));
    const auto again = Flood("127.0.0.2", 1);
    PumpRounds(20);
    EXPECT_EQ(Open(again), 1);
}

TEST_F(RelayFloodTest, TheLastPlacesAreKeptForAddressesWithFewConnections) {
    // Eight places, two of them kept; no per-address cap, so only the reserve stands in the way.
    StartRelay({.maxClients = 8, .maxClientsPerAddress = 0, .reservedClients = 2});
    const auto flood = Flood("127.0.0.2", 8);
    PumpRounds(20);
    EXPECT_EQ(Open(flood), 6);
    APairMeets();
    EXPECT_EQ(relay().ClientCount(), 8u);
}

TEST_F(RelayFloodTest, ABurstOfConnectionsIsTakenInAFewPumpsNotOneAPump) {
    // ENet hands out a connection in the middle of reading its socket; the relay must go on
    // reading in the same pump, or a burst would wait one pump per connection.
    constexpr int kBurst = 100;
    StartRelay({.maxClientsPerAddress = 0});
    for (int i = 0; i < kBurst; ++i) AddRaw();
    EXPECT_TRUE(Pump([&] { return relay().ClientCount() == kBurst; }, 20)) << relay().ClientCount();
}

TEST_F(RelayDoorTest, RandomBytesNeverStopTheRelay) {
    Peer& honest = AddPeer();
    Enter(honest);
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        RawClient& r = AddRaw();
        ASSERT_TRUE(Pump([&] { return r.connected; }));
        std::vector<std::uint8_t> bytes(1 + random() % 64);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        bytes[0] = static_cast<std::uint8_t>(0x90 + random() % 8);  // mostly a list, so decoding gets going
        r.SendBytes(bytes, static_cast<std::uint8_t>(random() % 2));
        ASSERT_TRUE(Pump([&] { return r.closed; }));
    }
    honest.net->SetRoomProperties({{"sn", 0}});
    ASSERT_TRUE(Pump([&] { return honest.net->room()->properties.contains("sn"); }));
}

}  // namespace
}  // namespace ew::test
