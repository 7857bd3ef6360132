// The game's own online clients with no server to reach: each call fails with a reason in bounded
// time, and a Classic run played meanwhile goes as it always does.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/Application.h"
#include "app/OnlineClients.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "platform/cloud/RecordStoreClient.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "support/ChildProcess.h"

#ifndef EMBERWALK_CLASSIC_SCENARIOS
#error "EMBERWALK_CLASSIC_SCENARIOS must name the Classic scenario folder"
#endif

namespace ew::test {
namespace {

// Checks how the host is taken from a server URL, then runs the whole application headless while
// its online calls fail. The record count and the relay connection are started before the
// scenario, so their failures can arrive while it plays. Further frames then run until both have
// ended. ConnectWatch keeps the cause of the disconnect, and its empty optional means that none
// has been reported yet.
struct ConnectWatch : NetListener {
    std::optional<DisconnectCause> ended;
    void OnDisconnected(DisconnectCause cause) override { ended = cause; }
};

// Scheme, user, port and path are all cut away. The IPv6 case loses its brackets too, and the
// colons inside them must not be taken for the start of a port.
TEST(OnlineClients, TheRelayIsOnTheServersHost) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:47101", "127.0.0.1"},
        {"https://play.example.org", "play.example.org"},
        {"http://user@10.0.0.2:80/base", "10.0.0.2"},
        {"http://[::1]:47101", "::1"},
        {"", ""},
    };
    for (const auto& [url, host] : cases) EXPECT_EQ(ServerHost(url), host) << url;
}

// No server set, and a server whose ports nobody listens on.
TEST(OnlineClients, WithoutAServerCallsFailAndClassicPlaysOn) {
    // HTTP runs over TCP and the relay over UDP, so each port is sought with its own socket type.
    const std::uint16_t deadHttp = FreePort(SOCK_STREAM);
    const std::uint16_t deadRelay = FreePort(SOCK_DGRAM);
    ASSERT_NE(deadHttp, 0);
    ASSERT_NE(deadRelay, 0);
    const std::string deadServer = "http://127.0.0.1:" + std::to_string(deadHttp);
    for (const std::string& server : {std::string(), deadServer}) {
        SCOPED_TRACE("server '" + server + "'");
        const Scenario scenario =
            Scenario::Load(std::filesystem::path(EMBERWALK_CLASSIC_SCENARIOS) / "first_clear_stage_one.json");
        ApplicationOptions options = Application::HeadlessOptions(scenario, std::nullopt);
        options.server = server;
        options.relayPort = deadRelay;
        // Shortened so that the failed connection is reported well within the 30 seconds allowed
        // below.
        options.relayTimeoutMs = 1000;
        Application app(options);
        auto& store = *app.world().GetSystem<RecordStoreClient>();
        auto& net = *app.world().GetSystem<NetClient>();
        ConnectWatch watch;
        net.AddListener(&watch);

        // Empty until the callback runs, which tells a call still pending from one that has
        // failed.
        std::optional<CloudResult<std::int64_t>> counted;
        store.Count("ScoreRanking", {}, [&](const CloudResult<std::int64_t>& r) { counted = r; });
        // With an empty server Connect refuses at once and returns false, so the wait below
        // expects no disconnect in that round.
        const bool connecting = net.Connect("1.4.0");
        EXPECT_EQ(connecting, !server.empty());

        ScenarioRunner runner(app);
        const ScenarioResult result = runner.Run(scenario);
        EXPECT_TRUE(result.passed) << result.message;
        EXPECT_EQ(result.report["classic"]["stageNo"], 1);

        // Liveness, not speed: the HTTP and relay time-outs are a few seconds at most.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The scenario may end before the calls do, so frames go on to let the clients finish. The
        // deadline turns a call that hangs into a failed assertion rather than an endless loop.
        while ((!counted || (connecting && !watch.ended)) && std::chrono::steady_clock::now() < giveUp)
            app.HeadlessFrame();
        ASSERT_TRUE(counted.has_value()) << "the count never completed";
        ASSERT_FALSE(counted->Ok());
        // No HTTP response ever came, so there is no status code, only a message.
        EXPECT_EQ(counted->error->status, 0);
        EXPECT_FALSE(counted->error->message.empty());
        if (server.empty()) {
            EXPECT_NE(counted->error->message.find("no server"), std::string::npos);
        }
        if (connecting) {
            ASSERT_TRUE(watch.ended.has_value()) << "the connection never ended";
            EXPECT_EQ(*watch.ended, DisconnectCause::ConnectFailed);
            EXPECT_FALSE(net.IsConnected());
        }
        // The watch is declared after the application and so destroyed before it; the client must
        // not keep its pointer.
        net.RemoveListener(&watch);
    }
}

}  // namespace
}  // namespace ew::test
