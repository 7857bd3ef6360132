#pragma once
// A relay on a free loopback port and client Worlds (or raw clients) pumped in one loop: each
// round serves the relay for at most a millisecond and runs one 1/60 s frame of every World.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/RawClient.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetRegistration.h"
#include "relay/RelayServer.h"

namespace ew::test {

// Writes down every notification of one client.
class NoteTaker : public NetListener {
public:
    std::vector<std::string> notes;
    std::vector<wire::Properties> roomChanges;
    std::vector<std::pair<std::int32_t, wire::Properties>> playerChanges;
    std::optional<DisconnectCause> disconnected;

    bool Saw(const std::string& note) const {
        return std::find(notes.begin(), notes.end(), note) != notes.end();
    }

    void OnConnectedToMaster() override { notes.push_back("connected"); }
    void OnDisconnected(DisconnectCause c) override {
        notes.push_back("disconnected");
        disconnected = c;
    }
    void OnJoinRandomFailed(JoinFailure) override { notes.push_back("joinRandomFailed"); }
    void OnCreateRoomFailed(JoinFailure) override { notes.push_back("createFailed"); }
    void OnCreatedRoom() override { notes.push_back("created"); }
    void OnJoinedRoom() override { notes.push_back("joined"); }
    void OnLeftRoom() override { notes.push_back("left"); }
    void OnPlayerEnteredRoom(const NetPlayer& p) override {
        notes.push_back("entered " + std::to_string(p.actor));
    }
    void OnPlayerLeftRoom(const NetPlayer& p) override {
        notes.push_back("playerLeft " + std::to_string(p.actor));
    }
    void OnMasterClientSwitched(const NetPlayer& p) override {
        notes.push_back("master " + std::to_string(p.actor));
    }
    void OnRoomPropertiesUpdate(const wire::Properties& c) override { roomChanges.push_back(c); }
    void OnPlayerPropertiesUpdate(const NetPlayer& p, const wire::Properties& c) override {
        playerChanges.emplace_back(p.actor, c);
    }
};

struct Peer {
    Peer(std::uint16_t port, const ComponentRegistry& registry, int timeoutMs) : world(registry) {
        world.SetLogSink([](const std::string&) {});
        world.scenes().AddBuiltin("Arena", R"({"format": 1, "objects": []})");
        net = &world.AddSystem<NetClient>(world, NetClientOptions{.port = port, .timeoutMs = timeoutMs});
        net->AddListener(&notes);
    }
    World world;
    NetClient* net = nullptr;
    NoteTaker notes;
    bool paused = false;  // a paused peer runs no frames: to the relay it has gone silent
};

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override { StartRelay({}); }
    void TearDown() override {
        raws_.clear();
        peers_.clear();
    }

    void StartRelay(relay::RelayOptions options) {
        relay_.reset();
        options.log = [this](const std::string& line) { relayLog.push_back(line); };
        relay_ = std::make_unique<relay::RelayServer>(std::move(options));
        std::string error;
        ASSERT_TRUE(relay_->Start(&error)) << error;
        port_ = relay_->Port();
    }
    relay::RelayServer& relay() { return *relay_; }

    Peer& AddPeer(int timeoutMs = 2000) {
        peers_.push_back(std::make_unique<Peer>(port_, registry_, timeoutMs));
        return *peers_.back();
    }
    RawClient& AddRaw(const char* source = nullptr) {
        raws_.push_back(std::make_unique<RawClient>(port_, source));
        return *raws_.back();
    }

    // Pumps until done() holds; false after maxRounds.
    bool Pump(const std::function<bool()>& done, int maxRounds = 2000) {
        for (int i = 0; i < maxRounds; ++i) {
            if (relay_->Port() != 0)
                relay_->Service(1);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (auto& p : peers_)
                if (!p->paused) p->world.Frame(1.0f / 60.0f);
            for (auto& r : raws_) r->Service();
            if (done()) return true;
        }
        return false;
    }
    void PumpRounds(int rounds) {
        Pump([] { return false; }, rounds);
    }

    // Connects a peer and puts it into a room: the first one creates it, later ones join.
    void Enter(Peer& p, const std::string& version = "1.4.0", int maxPlayers = 2) {
        ASSERT_TRUE(p.net->Connect(version));
        ASSERT_TRUE(Pump([&] { return p.net->IsConnected(); }));
        ASSERT_TRUE(p.net->JoinRandomRoom());
        ASSERT_TRUE(Pump([&] { return p.net->InRoom() || p.notes.Saw("joinRandomFailed"); }));
        if (!p.net->InRoom()) {
            ASSERT_TRUE(p.net->CreateRoom(maxPlayers));
            ASSERT_TRUE(Pump([&] { return p.net->InRoom(); }));
        }
    }

    // A raw client introduced and in the open room of its version.
    void EnterRaw(RawClient& r, const std::string& version = "1.4.0") {
        ASSERT_TRUE(Pump([&] { return r.connected; }));
        r.Send(wire::Hello{wire::kProtocolVersion, version});
        ASSERT_TRUE(Pump([&] { return r.Last<wire::Welcome>() != nullptr; }));
        r.Send(wire::JoinRandom{});
        ASSERT_TRUE(Pump([&] { return r.Last<wire::Joined>() != nullptr; }));
    }

    NetFixture() { RegisterNetComponents(registry_); }

    ComponentRegistry registry_;
    std::vector<std::string> relayLog;

private:
    std::unique_ptr<relay::RelayServer> relay_;
    std::uint16_t port_ = 0;  // kept once the relay stops, for clients that find nobody there
    // Declared after the relay: clients go first, so none is left talking to a stopped relay.
    std::vector<std::unique_ptr<Peer>> peers_;
    std::vector<std::unique_ptr<RawClient>> raws_;
};

}  // namespace ew::test
