// The emberwalk-server program itself, started as a process the way a player's machine starts it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestStoreServer.h"

#ifndef EMBERWALK_SERVER_BINARY
#error "EMBERWALK_SERVER_BINARY must name the emberwalk-server executable"
#endif

namespace ew::test {
namespace {

using Json = nlohmann::json;

// The tests check both the pointer and pid > 0 before they read from the process, so that a failed
// start ends the test there.
std::unique_ptr<Process> Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return StartProcess(EMBERWALK_SERVER_BINARY, args, env);
}

TEST(ServerProgram, StartsWithoutConfigurationAndStopsOnSigterm) {
    // The default ports are the point here; a server already running on them (a game session) wins.
    if (!PortFree(SOCK_STREAM, 47101) || !PortFree(SOCK_DGRAM, 47100))
        GTEST_SKIP() << "the default ports 47100/47101 are taken";
    TestFolder home;
    // HOME points into a temporary folder, so the default data folder is made there and not in the
    // user's own home.
    const std::vector<std::string> env{"HOME=" + home.path().string(), "PATH=/usr/bin:/bin"};
    auto server = Start({}, env);
    ASSERT_TRUE(server && server->pid > 0);
    const std::string dataDir = (home.path() / ".local/share/emberwalk-server").string();
    // ReadLine takes the start-up line first, so the requests below are sent only after the server
    // has announced its ports.
    const std::string started = server->ReadLine();
    EXPECT_NE(started.find("127.0.0.1:47100"), std::string::npos) << started;
    EXPECT_NE(started.find("127.0.0.1:47101"), std::string::npos) << started;
    EXPECT_NE(started.find(dataDir), std::string::npos) << started;

    httplib::Client client("http://127.0.0.1:47101");
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // Registration answers with the id and token that the analytics request carries in its
    // headers.
    const auto registered = client.Post("/installations", "{}", "application/json");
    ASSERT_TRUE(registered);
    const Json key = Json::parse(registered->body);
    const httplib::Headers headers{{"X-Emberwalk-Installation", key["installationId"].get<std::string>()},
                                   {"X-Emberwalk-Token", key["token"].get<std::string>()}};
    const std::string batch = R"({"events": [{"id": "1", "token": "ab12cd", "time": "2026-01-01T00:00:00Z"},
                                             {"id": "2", "token": "zz9999", "time": "2026-01-01T00:00:00Z"},
                                             {"id": "3", "token": "ab12cd", "time": "2026-01-01T00:00:00Z"}]})";
    const auto sent = client.Post("/analytics/events", headers, batch, "application/json");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 200);
    // The token never reaches the log.
    EXPECT_EQ(started.find(key["token"].get<std::string>()), std::string::npos);

    ASSERT_EQ(::kill(server->pid, SIGTERM), 0);
    // SIGTERM is a normal stop: the program exits with 0 and names the signal, where the signal's
    // default action would have killed it without a word.
    EXPECT_EQ(server->Wait(), 0);
    EXPECT_NE(server->ReadLine().find("stopped (SIGTERM)"), std::string::npos);

    // The report reads the same default data folder.
    auto report = Start({"analytics-report"}, env);
    ASSERT_TRUE(report && report->pid > 0);
    // The report starts after the server has exited and gets the same HOME, so it finds the same
    // store. Two of the three events share ab12cd, hence 2, 1 and a total of 3.
    EXPECT_EQ(report->ReadAll(), "ab12cd 2\nzz9999 1\ntotal 3\n");
    EXPECT_EQ(report->Wait(), 0);
}

// Ports 1 and 2 are in range and differ, so the ports give no cause to refuse and the storage
// setting is what stops the start.
TEST(ServerProgram, PostgresIsARecognisedSettingThatThisBuildRefuses) {
    TestFolder home;
    auto server =
        Start({"--http-port", "1", "--relay-port", "2"},
              {"HOME=" + home.path().string(), "EMBERWALK_SERVER_POSTGRES=host=db password=hunter2"});
    ASSERT_TRUE(server && server->pid > 0);
    const std::string said = server->ReadAll();
    // The exit status is 2 here, against 1 for a bad schema file or a missing store in the tests
    // below.
    EXPECT_EQ(server->Wait(), 2);
    EXPECT_NE(said.find("PostgreSQL storage is not built in this version"), std::string::npos) << said;
    // The connection string holds a password, which must not show in the output.
    EXPECT_EQ(said.find("hunter2"), std::string::npos);
}

TEST(ServerProgram, ABadSchemaFileStopsTheStartNamingTheFile) {
    TestFolder folder;
    const auto file = folder.path() / "schema.json";
    // The stream closes at the end of the statement, so the file is written before the server
    // starts. The bare "integer" in place of a field description is what the error below complains
    // of.
    std::ofstream(file) << R"({"classes": {"ScoreRanking": {"score": "integer"}}})";
    auto server = Start({"--http-port", "1", "--relay-port", "2", "--schema", file.string(), "--data-dir",
                         folder.path().string()},
                        {});
    ASSERT_TRUE(server && server->pid > 0);
    const std::string said = server->ReadAll();
    EXPECT_EQ(server->Wait(), 1);
    EXPECT_NE(said.find(file.string() + ": schema: field 'score' of class 'ScoreRanking' has no type"),
              std::string::npos)
        << said;
}

TEST(ServerProgram, AReportWithoutAStoreSaysSo) {
    TestFolder folder;
    // The folder exists but holds no store, as when a report is asked for before a server has used
    // that folder.
    auto report = Start({"analytics-report", "--data-dir", folder.path().string()}, {});
    ASSERT_TRUE(report && report->pid > 0);
    EXPECT_NE(report->ReadAll().find("no store in"), std::string::npos);
    EXPECT_EQ(report->Wait(), 1);
}

}  // namespace
}  // namespace ew::test
