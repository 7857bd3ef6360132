// The analytics client keeps every event in its queue file until the server confirmed it: while
// the server is down, across a restart of the game, and when a confirmation was lost.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/cloud/AnalyticsClient.h"
#include "platform/core/World.h"
#include "platform/device/FixedClock.h"
#include "platform/device/HeadlessDevice.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsSetup.h"
#include "support/TestStoreServer.h"

namespace ew::test {
namespace {

using Counts = std::vector<std::pair<std::string, std::int64_t>>;

// Each client made in a test works on files in one temporary folder, so destroying a client and
// making another over the same folder stands for a restart of the game. The folder is declared
// first and so destroyed last, after the server and the game device that may still use it.
class AnalyticsClientTest : public ::testing::Test {
protected:
    // Sending is left to explicit SendPending calls unless a test asks for the background sender,
    // so the pending counts can't change between two checks.
    std::unique_ptr<AnalyticsClient> MakeClient(bool background = false) {
        AnalyticsClientOptions options;
        options.http.serverUrl = server.url();
        options.http.connectTimeout = std::chrono::milliseconds(500);
        options.queueFile = device.path() / "analytics-queue.jsonl";
        options.installation = std::make_shared<CloudInstallation>(device.path() / "installation.json");
        // Two per batch makes the three events of the restart test need two requests, one full and
        // one partly filled.
        options.batchSize = 2;
        options.retryDelay = std::chrono::milliseconds(20);
        options.sendInBackground = background;
        // A constant time, 2026-12-23T04:26:40Z, keeps the machine's clock out of the queue file.
        options.unixMsNow = [] { return std::int64_t{1'798'000'000'000}; };
        return std::make_unique<AnalyticsClient>(options);
    }

    // The game's device over the same folder, on a fixed clock.
    Device& GameDevice() {
        // Built on first use and then kept, so two clients made in one test share the same device
        // and its folder.
        if (!gameDevice) {
            gameDevice = std::make_unique<HeadlessDevice>(ProductInfo{"Ember Co", "Analytics", "1.0"}, device.path());
            gameDevice->SetClock(std::make_unique<FixedClock>("2026-12-22T09:30:00Z", 20261222));
        }
        return *gameDevice;
    }

    TestFolder device;
    TestStoreServer server;
    std::unique_ptr<HeadlessDevice> gameDevice;
};

TEST_F(AnalyticsClientTest, EventsWaitForTheServerAcrossARestart) {
    server.Stop();
    {
        auto client = MakeClient();
        client->Queue("ab12cd");
        client->Queue("zz9999");
        client->Queue("ab12cd");
        // False means that something is still waiting; the failed attempt must not drop any of the
        // three events.
        EXPECT_FALSE(client->SendPending());
        EXPECT_EQ(client->Pending(), 3u);
    }  // the game closes with the server still down

    auto client = MakeClient();
    // The new client has had no Queue call, so these three can only come from the file.
    EXPECT_EQ(client->Pending(), 3u);
    server.Start();
    // Three events in batches of two.
    EXPECT_TRUE(client->SendPending());
    EXPECT_EQ(client->Pending(), 0u);
    EXPECT_EQ(server.store().EventCounts(), (Counts{{"ab12cd", 2}, {"zz9999", 1}}));
    // Confirmed events must leave the file as well as memory, or the next start would load and
    // send them again.
    EXPECT_EQ(ReadAll(device.path() / "analytics-queue.jsonl"), "");
}

TEST_F(AnalyticsClientTest, ABatchWhoseConfirmationWasLostCountsOnce) {
    auto client = MakeClient();
    client->Queue("ab12cd");
    const auto queue = device.path() / "analytics-queue.jsonl";
    // Taken before sending, while the line of the unconfirmed event is still in the file.
    const std::string before = ReadAll(queue);
    ASSERT_TRUE(client->SendPending());
    // The client is destroyed before its file is overwritten, so the restored line is first read
    // by the next client.
    client.reset();
    // As if the game died between the server's answer and the file's rewrite.
    std::ofstream(queue, std::ios::binary) << before;
    client = MakeClient();
    EXPECT_EQ(client->Pending(), 1u);
    ASSERT_TRUE(client->SendPending());
    // The same line went to the server in two successful sends, yet the count is 1: a repeat of an
    // event must be recognised, not added.
    EXPECT_EQ(server.store().EventCounts(), (Counts{{"ab12cd", 1}}));
}

TEST_F(AnalyticsClientTest, ATornLastLineIsSkipped) {
    {
        auto client = MakeClient();
        client->Queue("ab12cd");
    }
    // A crash in the middle of an append leaves half a line.
    std::ofstream(device.path() / "analytics-queue.jsonl", std::ios::app | std::ios::binary)
        << R"({"id": "x", "tok)";
    // Loading must get past the half line without throwing and without counting it: one whole line
    // gives one pending event.
    auto client = MakeClient();
    EXPECT_EQ(client->Pending(), 1u);
    // The torn text has no line end, so this also covers queuing after a file that stops in
    // mid-line. Both whole events must arrive.
    client->Queue("zz9999");
    ASSERT_TRUE(client->SendPending());
    EXPECT_EQ(server.store().EventCounts(), (Counts{{"ab12cd", 1}, {"zz9999", 1}}));
}

TEST_F(AnalyticsClientTest, TheBackgroundSenderDeliversOnceTheServerIsBack) {
    server.Stop();
    // No SendPending call follows in this test, so delivery depends entirely on the background
    // sender trying again after its 20 ms delay.
    auto client = MakeClient(true);
    client->Queue("ab12cd");
    client->Queue("ab12cd");
    client->Queue("zz9999");
    // An exact count is possible although a sender is running, because with the server stopped
    // nothing can be confirmed.
    EXPECT_EQ(client->Pending(), 3u);
    server.Start();
    // The loop ends as soon as the queue is empty; the 30 seconds only bound a failing run, which
    // the checks below then report.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (client->Pending() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(client->Pending(), 0u);
    EXPECT_EQ(server.store().EventCounts(), (Counts{{"ab12cd", 2}, {"zz9999", 1}}));
}

TEST_F(AnalyticsClientTest, AGameWithoutAServerKeepsItsEventsForARunThatHasOne) {
    {
        // This client has no server to send to, so SendPending reports false and both events stay
        // in the device's folder.
        auto queueOnly = MakeGameAnalyticsClient(GameDevice(), "");
        queueOnly->Queue("ab12cd");
        queueOnly->Queue("zz9999");
        EXPECT_FALSE(queueOnly->SendPending());
        EXPECT_EQ(queueOnly->Pending(), 2u);
    }
    // Stamped with the device's clock, not the machine's.
    EXPECT_NE(ReadAll(device.path() / kAnalyticsQueueFile).find("\"2026-12-22T09:30:00.000Z\""), std::string::npos);
    // The test server was running all along, so an empty store shows that the first client sent
    // nothing to it.
    EXPECT_TRUE(server.store().EventCounts().empty());
    auto client = MakeGameAnalyticsClient(GameDevice(), server.url());
    EXPECT_EQ(client->Pending(), 2u);
    EXPECT_TRUE(client->SendPending());
    EXPECT_EQ(server.store().EventCounts(), (Counts{{"ab12cd", 1}, {"zz9999", 1}}));
}

// Passing the unique_ptr hands the client to the manager. Neither a frame nor SendPending runs
// here, so the event has to be delivered while the world is torn down at the end of the block. The
// registry is declared before the world and therefore outlives it.
TEST_F(AnalyticsClientTest, TheManagerThatOwnsItsClientSendsWhatIsLeftWhenItGoes) {
    {
        ComponentRegistry registry;
        World world(registry);
        world.AddSystem<AnalyticsManager>(MakeGameAnalyticsClient(GameDevice(), server.url()))
            .AnalyticsEventRegister("ab12cd");
    }
    EXPECT_EQ(server.store().EventCounts(), (Counts{{"ab12cd", 1}}));
    EXPECT_EQ(ReadAll(device.path() / kAnalyticsQueueFile), "");
}

// With no flag and no file the result is empty, with a file it is the file's server, and a flag is
// taken even though the file is still there.
TEST(ServerSetting, TheDataFolderNamesTheServerAndTheFlagWins) {
    TestFolder data;
    EXPECT_EQ(ChooseServer(std::nullopt, data.path()), "");
    std::ofstream(data.path() / kServerSettingFile) << R"({"server": "http://127.0.0.1:47101"})";
    EXPECT_EQ(ChooseServer(std::nullopt, data.path()), "http://127.0.0.1:47101");
    EXPECT_EQ(ChooseServer("http://10.0.0.2:80", data.path()), "http://10.0.0.2:80");
}

TEST(ServerSetting, AMalformedSettingIsRefusedNamingTheFile) {
    // In turn: an empty file, a value that is no object, a server that is no string, an address
    // without a scheme, an extra key, and a wrong key.
    for (const char* text : {"", "[]", R"({"server": 47101})", R"({"server": "127.0.0.1:47101"})",
                             R"({"server": "http://a", "port": 1})", R"({"url": "http://a"})"}) {
        TestFolder data;
        std::ofstream(data.path() / kServerSettingFile) << text;
        try {
            ServerSetting(data.path());
            // Reached only when nothing was thrown. An exception of another type than DataError
            // isn't caught here and fails the test too.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(kServerSettingFile), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnalyticsClientTest, TheDeviceKeepsOneInstallationKey) {
    auto client = MakeClient();
    client->Queue("ab12cd");
    ASSERT_TRUE(client->SendPending());
    const std::string key = ReadAll(device.path() / "installation.json");
    EXPECT_NE(key.find("token"), std::string::npos);
    // The first send left the key file behind; a second client over the same folder has to reuse
    // it, so the bytes compared below must be identical.
    client = MakeClient();
    client->Queue("ab12cd");
    ASSERT_TRUE(client->SendPending());
    EXPECT_EQ(ReadAll(device.path() / "installation.json"), key);
    // The file holds the installation's key, so no group permission bit may be set on it.
    EXPECT_EQ((std::filesystem::status(device.path() / "installation.json").permissions() &
               std::filesystem::perms::group_all),
              std::filesystem::perms::none);
}

// Queue throws before it stores anything, so a bad token never takes a place in the queue, as the
// final count of 0 shows.
TEST_F(AnalyticsClientTest, TokensThatTheServerWouldRefuseAreRefusedAtOnce) {
    auto client = MakeClient();
    EXPECT_THROW(client->Queue(""), std::invalid_argument);
    EXPECT_THROW(client->Queue("ab cd"), std::invalid_argument);
    EXPECT_EQ(client->Pending(), 0u);
}

TEST_F(AnalyticsClientTest, TheManagerRecordsAndQueuesEachEvent) {
    auto client = MakeClient();
    ComponentRegistry registry;
    World world(registry);
    // A raw pointer leaves ownership with the test. The client is declared before the world, so it
    // is still alive when the manager is destroyed.
    auto& analytics = world.AddSystem<AnalyticsManager>(client.get());
    analytics.AnalyticsEventRegister("ab12cd");
    analytics.AnalyticsEventRegister("zz9999");
    // The manager's own list keeps the order of the calls and is separate from the client's queue,
    // which is checked next.
    EXPECT_EQ(analytics.Sent(), (std::vector<std::string>{"ab12cd", "zz9999"}));
    EXPECT_EQ(client->Pending(), 2u);
    ASSERT_TRUE(client->SendPending());
    EXPECT_EQ(server.store().EventCounts(), (Counts{{"ab12cd", 1}, {"zz9999", 1}}));
}

}  // namespace
}  // namespace ew::test
