// The game's analytics events reach emberwalk-server's report: a headless game run given the
// server's address, the server started as its own process on a free loopback port, and the events
// of a run made while the server was down, which wait in the data folder and are stored once when
// a later run finds the server up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestStoreServer.h"

#if !defined(EMBERWALK_GAME_BINARY) || !defined(EMBERWALK_SERVER_BINARY) || \
    !defined(EMBERWALK_CLASSIC_SCENARIOS)
#error "EMBERWALK_GAME_BINARY, EMBERWALK_SERVER_BINARY and EMBERWALK_CLASSIC_SCENARIOS must be given"
#endif

extern char** environ;

namespace ew::test {
namespace {

using Json = nlohmann::json;

// The sanitizers' settings and the like pass on to the game.
std::vector<std::string> OwnEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    return env;
}

class AnalyticsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        httpPort = FreePort(SOCK_STREAM);
        relayPort = FreePort(SOCK_DGRAM);
        ASSERT_NE(httpPort, 0);
        ASSERT_NE(relayPort, 0);
    }

    std::string ServerUrl() const { return "http://127.0.0.1:" + std::to_string(httpPort); }

    void StartServer() {
        server = StartProcess(EMBERWALK_SERVER_BINARY,
                              {"--http-port", std::to_string(httpPort), "--relay-port",
                               std::to_string(relayPort), "--data-dir", (folder.path() / "server").string()},
                              {});
        ASSERT_TRUE(server && server->pid > 0);
        const std::string started = server->ReadLine();
        ASSERT_NE(started.find(":" + std::to_string(httpPort)), std::string::npos) << started;
    }
    void StopServer() {
        ASSERT_EQ(::kill(server->pid, SIGTERM), 0);
        EXPECT_EQ(server->Wait(), 0);
        server.reset();
    }

    // Plays a classic scenario file on the device folder, with the server's address; the events the
    // game says it sent.
    std::vector<std::string> PlayGame(const std::string& scenarioFile) {
        std::ifstream in(std::filesystem::path(EMBERWALK_CLASSIC_SCENARIOS) / scenarioFile);
        Json scenario = Json::parse(in);
        scenario["data_dir"] = "device";
        const auto file = folder.path() / ("run-" + scenarioFile);
        std::ofstream(file) << scenario.dump();
        const auto report = folder.path() / "report.json";
        auto game =
            StartProcess(EMBERWALK_GAME_BINARY,
                         {"--scenario", file.string(), "--report", report.string(), "--server", ServerUrl()},
                         OwnEnvironment());
        if (!game || game->pid <= 0) {
            ADD_FAILURE() << "the game did not start";
            return {};
        }
        const std::string said = game->ReadAll();
        EXPECT_EQ(game->Wait(), 0) << said;
        std::ifstream reportIn(report);
        return Json::parse(reportIn)["analytics"].get<std::vector<std::string>>();
    }

    // What `emberwalk-server analytics-report` prints for these events: "<token> <count>" in token
    // order and the total.
    static std::string ExpectedReport(const std::vector<std::string>& events) {
        std::map<std::string, int> counts;
        for (const auto& token : events) ++counts[token];
        std::string text;
        for (const auto& [token, count] : counts) text += token + " " + std::to_string(count) + "\n";
        return text + "total " + std::to_string(events.size()) + "\n";
    }
    std::string ServerReport() {
        auto report =
            StartProcess(EMBERWALK_SERVER_BINARY,
                         {"analytics-report", "--data-dir", (folder.path() / "server").string()}, {});
        EXPECT_TRUE(report && report->pid > 0);
        const std::string text = report->ReadAll();
        EXPECT_EQ(report->Wait(), 0) << text;
        return text;
    }
    std::string Queued() { return ReadAll(folder.path() / "device" / "analytics-queue.jsonl"); }

    TestFolder folder;
    std::uint16_t httpPort = 0;
    std::uint16_t relayPort = 0;
    std::unique_ptr<Process> server;
};

TEST_F(AnalyticsEndToEnd, TheEventsOfAGameRunReachTheServersReport) {
    StartServer();
    const auto sent = PlayGame("first_clear_stage_one.json");
    // The first start and the first clear of stage 1, at the least.
    ASSERT_GE(sent.size(), 2u);
    StopServer();
    EXPECT_EQ(ServerReport(), ExpectedReport(sent));
    EXPECT_EQ(Queued(), "");
}

TEST_F(AnalyticsEndToEnd, EventsOfARunWithTheServerDownAreStoredOnceWhenItIsUp) {
    const auto whileDown = PlayGame("first_clear_stage_one.json");
    ASSERT_GE(whileDown.size(), 2u);
    // Every event waits in the device's queue, one line each.
    const std::string queued = Queued();
    EXPECT_EQ(static_cast<std::size_t>(std::count(queued.begin(), queued.end(), '\n')), whileDown.size());

    StartServer();
    // The next start of the game sends what waited, beside its own events.
    auto all = whileDown;
    for (const auto& token : PlayGame("resume_reached_stage.json")) all.push_back(token);
    StopServer();
    EXPECT_EQ(ServerReport(), ExpectedReport(all));
    EXPECT_EQ(Queued(), "");
}

}  // namespace
}  // namespace ew::test
