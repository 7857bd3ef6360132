// Versus matchmaking between two devices, each a World as the app builds it, through the real
// relay on a loopback port: versions that meet, the creator's random stage, the battle started on
// both with one life and one event each, the lone master's time-out and a cancel while connecting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/OnlineClients.h"
#include "foundation/SceneNames.h"
#include "foundation/VsConst.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/device/FixedClock.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/net/NetClient.h"
#include "progression/LifeClock.h"
#include "relay/RelayServer.h"
#include "services/AnalyticsConst.h"
#include "services/AnalyticsManager.h"
#include "support/TestStoreServer.h"
#include "versus/NetworkManager.h"
#include "versus/VsMatchmakingView.h"

namespace ew::test {
namespace {

// What each World's lobby screen was asked to do; kept outside the lobby, which goes with its scene.
std::map<const World*, std::vector<std::string>>& ViewCalls() {
    // The map is keyed by a World's address, and operator[] makes an empty list at the first look,
    // so a device that was asked nothing reads as no calls.
    static std::map<const World*, std::vector<std::string>> calls;
    return calls;
}

// The lobby's screen as matchmaking drives it, written down.
class LobbyView : public Component, public VsMatchmakingView {
public:
    void ShowCancelButton(bool shown) override { Note(shown ? "cancel shown" : "cancel hidden"); }
    void ShowLoading(bool shown) override { Note(shown ? "loading shown" : "loading hidden"); }
    void PlayLobbyBGM() override { Note("lobby music"); }

private:
    void Note(const std::string& call) { ViewCalls()[&world()].push_back(call); }
};

// The type names must be registered before this scene loads; AddDevice registers LobbyView for it.
constexpr const char* kLobby = R"({"format": 1, "objects": [
    {"name": "GameManager", "tag": "GameManager", "components": [{"type": "LobbyView"}]},
    {"name": "NetworkManager", "tag": "NetworkManager", "components": [{"type": "NetworkManager"}]}]})";
// The battle holds no objects, yet the first test still reads manager() after it has loaded, so
// the NetworkManager has to outlive the lobby scene.
constexpr const char* kBattle = R"({"format": 1, "objects": []})";

// Relay and devices run on the test's own thread: nothing moves between two Pump calls, so a state
// checked right after a call is the one that call left.
class NetworkManagerTest : public ::testing::Test {
protected:
    struct Device {
        std::unique_ptr<World> world;
        NetClient* net = nullptr;
        // Dereferenced without a check, so it may be called only while the world holds a
        // NetworkManager.
        NetworkManager& manager() const { return *world->FindObjectOfType<NetworkManager>(); }
        const std::vector<std::string>& viewCalls() const { return ViewCalls()[world.get()]; }
        bool ViewDid(const std::string& call) const {
            return std::find(viewCalls().begin(), viewCalls().end(), call) != viewCalls().end();
        }
        int Lives() const { return LifeClock(*world, SceneName::VSLobby).NowLife(); }
        long Starts() const {
            // Kept in a local so that begin() and end() below belong to the same list.
            const auto sent = world->GetSystem<AnalyticsManager>()->Sent();
            return std::count(sent.begin(), sent.end(), std::string(AnalyticsConst::KEY_034));
        }
    };

    void SetUp() override {
        relay::RelayOptions options;
        options.log = [](const std::string&) {};
        relay_ = std::make_unique<relay::RelayServer>(std::move(options));
        std::string error;
        // A failure here skips the test body, which matters because AddDevice asks the relay for
        // its port.
        ASSERT_TRUE(relay_->Start(&error)) << error;
    }
    void TearDown() override {
        // The worlds go first, while the relay they are connected to still exists. The recorded
        // calls are cleared after them, since a later World could be given the same address and
        // would inherit the old list.
        devices_.clear();
        ViewCalls().clear();
        relay_.reset();
    }

    Device& AddDevice(const std::string& version) {
        auto product = ProductInfo{"Ember Co", "Walker", version};
        // The folder is numbered by the devices made so far, d0 then d1, so two devices in one
        // test don't share files.
        auto device = std::make_unique<HeadlessDevice>(product, folders_.path() / ("d" + std::to_string(devices_.size())));
        device->SetClock(std::make_unique<FixedClock>("2026-12-22T09:30:00Z", 20261222));
        // Seeds 1 and 2 give the two devices different random sequences that repeat on every run.
        device->Random().Seed(static_cast<std::uint32_t>(devices_.size() + 1));
        GameSetupOptions setup;
        setup.device = std::move(device);
        auto d = std::make_unique<Device>();
        d->world = MakeGameWorld(registry_, std::move(setup)).world;
        // The registry is shared by the fixture's devices, so the second one finds LobbyView
        // already there and must not register it again.
        if (!registry_.Find<LobbyView>()) registry_.Register<LobbyView>("LobbyView");
        d->world->SetLogSink([](const std::string&) {});
        AddOnlineClients(*d->world, OnlineOptions{"http://127.0.0.1:9", relay_->Port(), 2000, nullptr});
        d->net = d->world->GetSystem<NetClient>();
        d->world->scenes().AddBuiltin(std::string(SceneName::VSLobby), kLobby);
        d->world->scenes().AddBuiltin(std::string(SceneName::VSBattle), kBattle);
        d->world->LoadSceneNow(SceneName::VSLobby);
        devices_.push_back(std::move(d));
        // The vector holds pointers, so this reference stays good when a second AddDevice makes
        // the vector grow.
        return *devices_.back();
    }

    // Rounds of the relay and one 1/60 s frame of every device, until done() holds.
    bool Pump(const std::function<bool()>& done, int maxRounds = 3000) {
        // The condition is first checked after one full round, and false means the rounds ran out.
        // The default 3000 rounds are 50 s of game time.
        for (int i = 0; i < maxRounds; ++i) {
            relay_->Service(1);
            for (auto& d : devices_) d->world->Frame(1.0f / 60.0f);
            if (done()) return true;
        }
        return false;
    }

    // Declared before the devices, so it is destroyed after the worlds that were built from it.
    ComponentRegistry registry_;

private:
    TestFolder folders_;
    std::unique_ptr<relay::RelayServer> relay_;
    std::vector<std::unique_ptr<Device>> devices_;
};

TEST(NetworkManagerVersion, TheVersionIsCutToItsMinor) {
    // In these cases the part after the last dot becomes 0, and a version without a dot gains
    // ".0". 1.4.7 and 1.4.2 both give 1.4.0, which lets them meet.
    const std::pair<const char*, const char*> cases[] = {
        {"1.4.7", "1.4.0"}, {"1.4.2", "1.4.0"}, {"1.5.0", "1.5.0"}, {"2.1", "2.0"}, {"3", "3.0"}};
    for (const auto& [version, sent] : cases) EXPECT_EQ(NetworkManager::ConnectionVersion(version), sent) << version;
}

TEST_F(NetworkManagerTest, TwoDevicesMeetAndBothStartTheBattleOnTheCreatorsStage) {
    Device& a = AddDevice("1.4.7");
    Device& b = AddDevice("1.4.2");
    const int fullLives = a.Lives();
    a.manager().Connect();
    EXPECT_TRUE(a.manager().waiting);
    // The second device connects only once this one is in its room; that makes this one the
    // creator and gives the other a room to find.
    ASSERT_TRUE(Pump([&] { return a.net->InRoom(); }));
    EXPECT_TRUE(a.net->IsMasterClient());
    EXPECT_TRUE(a.manager().waiting) << "the creator waits for an opponent";

    b.manager().Connect();
    ASSERT_TRUE(Pump([&] { return b.net->InRoom(); }));
    EXPECT_FALSE(b.manager().waiting) << "the guest's time-out stops when it joins";
    ASSERT_TRUE(Pump([&] {
        return a.world->activeSceneName() == SceneName::VSBattle && b.world->activeSceneName() == SceneName::VSBattle;
    }));
    EXPECT_FALSE(a.manager().waiting);
    const auto stage = PropertyAs<std::int32_t>(a.net->room()->properties, NetworkManager::STAGE_PROPERTY);
    ASSERT_TRUE(stage.has_value());
    // The stage is random, so only its range is checked: 0 up to one below VS_MAX_STAGE.
    EXPECT_GE(*stage, 0);
    EXPECT_LT(*stage, VsConst::VS_MAX_STAGE);
    // Two optionals are compared, so a property that never reached the guest fails as well.
    EXPECT_EQ(PropertyAs<std::int32_t>(b.net->room()->properties, NetworkManager::STAGE_PROPERTY), stage);
    for (Device* d : {&a, &b}) {
        EXPECT_EQ(d->Lives(), fullLives - 1);
        EXPECT_EQ(d->Starts(), 1);
        // Loading the battle re-arms the start for the next room.
        EXPECT_FALSE(d->manager().battleStart);
        EXPECT_TRUE(d->ViewDid("loading hidden"));
        EXPECT_TRUE(d->ViewDid("cancel hidden"));
    }
    // More frames start nothing more.
    Pump([] { return false; }, 60);
    // The condition above never holds, so Pump ran all its 60 rounds, one game second, in which a
    // repeated start would have been counted.
    EXPECT_EQ(a.Starts(), 1);
    EXPECT_EQ(b.Starts(), 1);
}

TEST_F(NetworkManagerTest, AnotherMinorVersionIsNotMetAndTheLoneMasterTimesOut) {
    Device& a = AddDevice("1.5.0");
    Device& b = AddDevice("1.4.0");
    const int fullLives = a.Lives();
    a.manager().Connect();
    b.manager().Connect();
    // Read before any frame has run, so the measured wait begins at the same game time as Connect.
    const double start = a.world->time().time();
    ASSERT_TRUE(Pump([&] { return a.net->InRoom() && b.net->InRoom(); }));
    EXPECT_TRUE(a.net->IsMasterClient());
    EXPECT_TRUE(b.net->IsMasterClient()) << "each made a room of its own";
    // 2000 rounds are about 33 s of game time, which must cover what is left of the time-out.
    ASSERT_TRUE(Pump([&] { return !a.manager().waiting; }, 2000));
    // The time-out fires once less than a whole second remains.
    const double waited = a.world->time().time() - start;
    // The margin of 0.05 s is three frames to either side.
    EXPECT_GT(waited, VsConst::VS_CONNECT_TIMEOUT - 1.0 - 0.05);
    EXPECT_LT(waited, VsConst::VS_CONNECT_TIMEOUT - 1.0 + 0.05);
    // The wait ends before the connection has closed, so more rounds are needed to see it
    // disconnected.
    ASSERT_TRUE(Pump([&] { return a.net->state() == NetState::Disconnected; }));
    EXPECT_TRUE(a.ViewDid("lobby music"));
    EXPECT_EQ(a.Lives(), fullLives);
    EXPECT_EQ(a.Starts(), 0);
    EXPECT_EQ(a.world->activeSceneName(), SceneName::VSLobby);
}

TEST_F(NetworkManagerTest, CancelWhileConnectingOnlyHidesThePanelAndTheTimeOutRunsOn) {
    Device& a = AddDevice("1.4.0");
    a.manager().Connect();
    // No round has run since Connect, so the relay can't have answered yet.
    ASSERT_EQ(a.net->state(), NetState::Connecting);
    a.manager().ConnectCancel();
    EXPECT_TRUE(a.manager().waiting);
    // The whole list is compared, so the order counts and one extra call, such as hiding the
    // cancel button, fails.
    EXPECT_EQ(a.viewCalls(),
              (std::vector<std::string>{"cancel shown", "loading shown", "loading hidden", "lobby music"}));

    // Once in a room, cancel leaves it, which disconnects.
    ASSERT_TRUE(Pump([&] { return a.net->InRoom(); }));
    // This second cancel ends the wait at once, with no frame in between, while the disconnect
    // needs further rounds.
    a.manager().ConnectCancel();
    EXPECT_FALSE(a.manager().waiting);
    ASSERT_TRUE(Pump([&] { return a.net->state() == NetState::Disconnected; }));
}

}  // namespace
}  // namespace ew::test
