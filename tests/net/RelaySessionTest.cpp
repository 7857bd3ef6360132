// Clients of the library against an in-process relay on loopback: rooms, properties, calls,
// objects, streams, scene synchronisation, the master switch, time-outs and the network clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "net/NetFixture.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetworkView.h"

namespace ew::test {
namespace {

// A stream hook with one counter: the owner counts up each frame, copies take what arrives.
class Counter : public Component, public NetStreamHook {
public:
    std::int32_t value = 0;
    int received = 0;
    void Update() override {
        if (GetView()->IsMine()) ++value;
    }
    void SerializeView(NetStream& stream) override {
        stream.Serialize(value);
        if (stream.IsReading()) ++received;
    }
    NetworkView* GetView() const { return gameObject().GetComponent<NetworkView>(); }
};

// Builds the prefab "Walker" (a Counter on it) and nothing else.
class WalkerFactory : public NetObjectFactory {
public:
    explicit WalkerFactory(World& w) : world(w) {}
    GameObject* Create(std::string_view prefab, const Vec3& position, const Quat& rotation) override {
        if (prefab != "Walker") return nullptr;
        GameObject& go = world.CreateGameObject("Walker");
        go.SetActive(false);
        go.transform().SetPosition(position);
        go.transform().SetRotation(rotation);
        go.AddComponent<Counter>();
        return &go;
    }
    void Destroy(GameObject& object) override {
        ++destroyed;
        world.Destroy(object);
    }
    World& world;
    int destroyed = 0;
};

GameObject* FindWalker(World& w, std::int32_t owner) {
    for (NetworkView* v : w.FindObjectsOfType<NetworkView>())
        if (v->gameObject().name == "Walker" && v->ownerActor() == owner && !v->gameObject().destroyPending())
            return &v->gameObject();
    return nullptr;
}

class RelaySessionTest : public NetFixture {};

// A scene's component that becomes the object factory and a listener in Start, as a battle
// scene's controller does: what arrives for the scene must wait until then.
class StartRegistrar : public Component, public NetListener, public NetObjectFactory {
public:
    void Start() override {
        walkers = std::make_unique<WalkerFactory>(world());
        NetClient& net = *world().GetSystem<NetClient>();
        net.SetObjectFactory(this);
        net.AddListener(this);
    }
    GameObject* Create(std::string_view prefab, const Vec3& position, const Quat& rotation) override {
        return walkers->Create(prefab, position, rotation);
    }
    void Destroy(GameObject& object) override { walkers->Destroy(object); }
    void OnPlayerPropertiesUpdate(const NetPlayer&, const wire::Properties& changes) override {
        if (changes.contains("go")) sawGo = true;
    }
    std::unique_ptr<WalkerFactory> walkers;
    bool sawGo = false;
};


TEST_F(RelaySessionTest, TwoClientsMeetInOneRoomWithActorsAndMaster) {
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    Enter(a);
    Enter(b);
    EXPECT_TRUE(a.notes.Saw("joinRandomFailed"));
    EXPECT_TRUE(a.notes.Saw("created"));
    EXPECT_FALSE(b.notes.Saw("created"));
    EXPECT_EQ(a.net->room()->name, b.net->room()->name);
    EXPECT_EQ(a.net->LocalActor(), 1);
    EXPECT_EQ(b.net->LocalActor(), 2);
    EXPECT_TRUE(a.net->IsMasterClient());
    EXPECT_FALSE(b.net->IsMasterClient());
    ASSERT_TRUE(Pump([&] { return a.notes.Saw("entered 2"); }));
    EXPECT_EQ(a.net->room()->PlayerCount(), 2);
    EXPECT_EQ(a.net->room()->maxPlayers, 2);

    // Full: a third client finds no room and makes its own.
    Peer& c = AddPeer();
    Enter(c);
    EXPECT_TRUE(c.notes.Saw("created"));
    EXPECT_NE(c.net->room()->name, a.net->room()->name);
}

TEST_F(RelaySessionTest, OnlyEqualVersionStringsMeet) {
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    Enter(a, "1.4.0");
    ASSERT_TRUE(b.net->Connect("1.5.0"));
    ASSERT_TRUE(Pump([&] { return b.net->IsConnected(); }));
    b.net->JoinRandomRoom();
    ASSERT_TRUE(Pump([&] { return b.notes.Saw("joinRandomFailed"); }));
    EXPECT_FALSE(b.net->InRoom());
    EXPECT_EQ(a.net->room()->PlayerCount(), 1);
}

TEST_F(RelaySessionTest, ClosedRoomTakesNoOneElse) {
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    Enter(a, "1.4.0", 3);
    a.net->SetRoomOpen(false);
    ASSERT_TRUE(Pump([&] { return !a.net->room()->open; }));
    Enter(b);
    EXPECT_TRUE(b.notes.Saw("created"));
}

TEST_F(RelaySessionTest, PropertiesOfEveryTypeReachEveryMember) {
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    Enter(a);
    Enter(b);
    a.net->SetRoomProperties({{"sn", 2}});
    b.net->SetLocalPlayerProperties({{"pl", 2}, {"en", true}, {"name", std::string("Ann")}, {"t", 1.5}});
    ASSERT_TRUE(Pump([&] {
        const NetPlayer* seen = a.net->room()->Player(2);
        return b.net->room()->properties.contains("sn") && seen && seen->properties.size() == 4;
    }));
    EXPECT_EQ(PropertyAs<std::int32_t>(b.net->room()->properties, "sn"), 2);
    const wire::Properties& p = a.net->room()->Player(2)->properties;
    EXPECT_EQ(PropertyAs<std::int32_t>(p, "pl"), 2);
    EXPECT_EQ(PropertyAs<bool>(p, "en"), true);
    EXPECT_EQ(PropertyAs<std::string>(p, "name"), "Ann");
    EXPECT_EQ(PropertyAs<double>(p, "t"), 1.5);
    EXPECT_EQ(PropertyAs<bool>(p, "pl"), std::nullopt);  // typed reads check the type
    // The writer hears of its own change too, with just the changed entries.
    ASSERT_FALSE(b.notes.playerChanges.empty());
    EXPECT_EQ(b.notes.playerChanges.back().first, 2);
    EXPECT_EQ(b.notes.playerChanges.back().second.size(), 4u);

    // A null value removes the key everywhere, and the notification carries the null.
    b.net->SetLocalPlayerProperties({{"go", std::monostate{}}, {"en", std::monostate{}}});
    ASSERT_TRUE(Pump([&] { return !a.net->room()->Player(2)->properties.contains("en"); }));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a.notes.playerChanges.back().second.at("en")));
    EXPECT_EQ(b.net->room()->Player(2)->properties.size(), 3u);
}

TEST_F(RelaySessionTest, ObjectsCallsAndStreamsBetweenTwoClients) {
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    WalkerFactory fa(a.world), fb(b.world);
    a.net->SetObjectFactory(&fa);
    b.net->SetObjectFactory(&fb);
    Enter(a);
    Enter(b);

    GameObject* mine = a.net->Instantiate("Walker", {1, 2, 3}, Quat(1, 0, 0, 0), 0, {7});
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(a.net->Instantiate("Nobody", {}, Quat(1, 0, 0, 0)), nullptr);  // the factory has no such prefab
    ASSERT_TRUE(Pump([&] { return FindWalker(b.world, 1) != nullptr; }));
    GameObject* copy = FindWalker(b.world, 1);
    auto* copyView = copy->GetComponent<NetworkView>();
    EXPECT_EQ(copyView->viewId(), mine->GetComponent<NetworkView>()->viewId());
    EXPECT_FALSE(copyView->IsMine());
    EXPECT_TRUE(mine->GetComponent<NetworkView>()->IsMine());
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(copyView->instantiationData(), wire::Values{7});

    // A call by method name runs on every member, the caller included, with its arguments.
    std::vector<std::string> calls;
    auto record = [&](const char* who) {
        return [&calls, who](const NetRpcInfo& info, const wire::Values& args) {
            calls.push_back(std::string(who) + " from " + std::to_string(info.sender) + " arg " +
                            std::get<std::string>(args.at(0)));
        };
    };
    mine->GetComponent<NetworkView>()->AddRpc("Win", record("a"));
    copyView->AddRpc("Win", record("b"));
    ASSERT_TRUE(copyView->Rpc("Win", {std::string("x")}));
    ASSERT_TRUE(Pump([&] { return calls.size() == 2; }));
    EXPECT_THAT(calls, ::testing::UnorderedElementsAre("a from 2 arg x", "b from 2 arg x"));

    // The owner's counter streams to the copy at the stream rate; the copy never streams back.
    auto* counter = copy->GetComponent<Counter>();
    ASSERT_TRUE(Pump([&] { return counter->received >= 3; }));
    EXPECT_GT(counter->value, 0);
    EXPECT_LE(counter->value, mine->GetComponent<Counter>()->value);
    EXPECT_EQ(mine->GetComponent<Counter>()->received, 0);

    // Destroying it on the owner removes the copy.
    EXPECT_FALSE(b.net->Destroy(*copy));  // not b's to destroy
    ASSERT_TRUE(a.net->Destroy(*mine));
    ASSERT_TRUE(Pump([&] { return FindWalker(b.world, 1) == nullptr && fb.destroyed == 1; }));
}

TEST_F(RelaySessionTest, MasterLoadsSceneAndTheOthersFollowWithTheRoomsObjects) {
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    a.net->SetAutomaticallySyncScene(true);
    b.net->SetAutomaticallySyncScene(true);
    Enter(a, "1.4.0", 3);
    Enter(b);
    a.net->LoadLevel("Arena");
    ASSERT_TRUE(Pump([&] { return b.world.activeSceneName() == "Arena"; }));
    EXPECT_EQ(a.world.activeSceneName(), "Arena");
    EXPECT_EQ(PropertyAs<std::string>(b.net->room()->properties, "curScn"), "Arena");
    EXPECT_EQ(PropertyAs<std::string>(a.net->room()->properties, "curScn"), "Arena");

    // A late joiner loads the room's scene first and gets the existing objects inside it.
    GameObject* roomObject = a.net->InstantiateRoomObject("Stand", {0, 1, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(roomObject, nullptr);
    EXPECT_EQ(b.net->InstantiateRoomObject("Stand", {}, Quat(1, 0, 0, 0)), nullptr);  // master only
    Peer& c = AddPeer();
    c.net->SetAutomaticallySyncScene(true);
    Enter(c);
    ASSERT_TRUE(Pump([&] { return c.world.Find("Stand") != nullptr; }));
    EXPECT_EQ(c.world.activeSceneName(), "Arena");
    EXPECT_TRUE(c.world.Find("Stand")->GetComponent<NetworkView>()->isRoomObject());
}

TEST_F(RelaySessionTest, MasterLeavingHandsOverAndTakesItsObjects) {
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    Enter(a);
    Enter(b);
    a.net->Instantiate("Walker", {}, Quat(1, 0, 0, 0));
    a.net->InstantiateRoomObject("Stand", {}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(Pump([&] { return FindWalker(b.world, 1) && b.world.Find("Stand"); }));
    EXPECT_FALSE(b.world.Find("Stand")->GetComponent<NetworkView>()->IsMine());

    ASSERT_TRUE(a.net->LeaveRoom());
    ASSERT_TRUE(Pump([&] { return b.notes.Saw("master 2") && a.notes.Saw("left"); }));
    EXPECT_TRUE(b.notes.Saw("playerLeft 1"));
    EXPECT_TRUE(b.net->IsMasterClient());
    EXPECT_TRUE(a.net->IsConnected());
    EXPECT_EQ(a.net->room(), nullptr);
    PumpRounds(2);
    EXPECT_EQ(FindWalker(b.world, 1), nullptr);  // the leaver's own object went with it
    ASSERT_NE(b.world.Find("Stand"), nullptr);   // the room's stays, now driven by the new master
    EXPECT_TRUE(b.world.Find("Stand")->GetComponent<NetworkView>()->IsMine());
    EXPECT_EQ(a.world.Find("Stand"), nullptr);  // and the leaver's copies are gone
}

TEST_F(RelaySessionTest, SilentClientTimesOutAndTheOtherCarriesOn) {
    StartRelay({.silentTimeoutMs = 300});
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    Enter(a);
    Enter(b);
    b.paused = true;
    ASSERT_TRUE(Pump([&] { return a.notes.Saw("playerLeft 2"); }, 3000));
    EXPECT_TRUE(a.net->InRoom());
    EXPECT_EQ(relay().ClientCount(), 1u);
    a.net->SetRoomProperties({{"sn", 1}});
    ASSERT_TRUE(Pump([&] { return a.net->room()->properties.contains("sn"); }));
}

TEST_F(RelaySessionTest, DisconnectAndRelayShutdownAreToldWithTheirCause) {
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    Enter(a);
    Enter(b);
    a.net->Disconnect();
    EXPECT_FALSE(a.notes.disconnected);  // told in the frame loop, not inside the call
    ASSERT_TRUE(Pump([&] { return a.notes.disconnected && b.notes.Saw("playerLeft 1"); }));
    EXPECT_EQ(*a.notes.disconnected, DisconnectCause::ClientRequest);
    EXPECT_TRUE(a.notes.Saw("left"));

    relay().Stop();
    ASSERT_TRUE(Pump([&] { return b.notes.disconnected.has_value(); }));
    EXPECT_EQ(*b.notes.disconnected, DisconnectCause::ServerShutdown);
    EXPECT_FALSE(b.net->IsConnected());
}

TEST_F(RelaySessionTest, ConnectingToNothingFails) {
    relay().Stop();
    Peer& a = AddPeer(300);
    ASSERT_TRUE(a.net->Connect("1.4.0"));
    ASSERT_TRUE(Pump([&] { return a.notes.disconnected.has_value(); }, 4000));
    EXPECT_EQ(*a.notes.disconnected, DisconnectCause::ConnectFailed);
}

TEST_F(RelaySessionTest, ClientsShareTheRelaysClock) {
    Peer& a = AddPeer();
    Enter(a);
    ASSERT_TRUE(Pump([&] { return a.net->HasTime(); }));
    // Loopback: the estimate is within a few milliseconds of the relay's own clock.
    EXPECT_NEAR(a.net->Time(), relay().Now(), 0.05);
    EXPECT_LT(a.net->RoundTripSeconds(), 0.1);
}

TEST_F(RelaySessionTest, WhatArrivesWithTheSceneWaitsUntilItsComponentsHaveStarted) {
    registry_.Register<StartRegistrar>("StartRegistrar");
    constexpr const char* kBattle =
        R"({"format": 1, "objects": [{"name": "Controller", "components": [{"type": "StartRegistrar"}]}]})";
    Peer& a = AddPeer();
    Peer& b = AddPeer();
    for (Peer* p : {&a, &b}) {
        p->world.scenes().AddBuiltin("Battle", kBattle);
        p->net->SetAutomaticallySyncScene(true);
    }
    Enter(a);
    Enter(b);
    auto registrar = [](Peer& p) { return p.world.FindObjectOfType<StartRegistrar>(); };
    // The guest hears nothing while the master loads the scene, makes its walker and sets a
    // property: the scene and all that follows reach it in one go.
    b.paused = true;
    a.net->LoadLevel("Battle");
    ASSERT_TRUE(Pump([&] { return registrar(a) && registrar(a)->walkers; }));
    ASSERT_NE(a.net->Instantiate("Walker", {1, 0, 0}, Quat(1, 0, 0, 0)), nullptr);
    ASSERT_TRUE(a.net->SetLocalPlayerProperties({{"go", true}}));
    PumpRounds(20);
    b.paused = false;

    ASSERT_TRUE(Pump([&] { return FindWalker(b.world, a.net->LocalActor()) != nullptr; }));
    EXPECT_EQ(b.world.activeSceneName(), "Battle");
    GameObject* copy = FindWalker(b.world, a.net->LocalActor());
    EXPECT_NE(copy->GetComponent<Counter>(), nullptr) << "the guest's copy was built without the factory";
    ASSERT_TRUE(Pump([&] { return registrar(b)->sawGo; }));
}

}  // namespace
}  // namespace ew::test
