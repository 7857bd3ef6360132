// The emberwalk-server program itself, started as a process the way a player's machine starts it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TestStoreServer.h"

#ifndef EMBERWALK_SERVER_BINARY
#error "EMBERWALK_SERVER_BINARY must name the emberwalk-server executable"
#endif

namespace ew::test {
namespace {

using Json = nlohmann::json;

// Under the sanitizers a start takes a while; this only bounds a hung process.
constexpr auto kPatience = std::chrono::seconds(30);

struct Process {
    pid_t pid = -1;
    int out = -1;  // stdout and stderr together
    std::string buffered;

    ~Process() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0) ::close(out);
    }

    // The next line the program writes; empty when it ends or says nothing in time.
    std::string ReadLine() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (buffered.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char chunk[512];
            const ssize_t n = ::read(out, chunk, sizeof chunk);
            if (n <= 0) break;
            buffered.append(chunk, static_cast<std::size_t>(n));
        }
        const auto end = buffered.find('\n');
        if (end == std::string::npos) return {};
        const std::string line = buffered.substr(0, end);
        buffered.erase(0, end + 1);
        return line;
    }
    std::string ReadAll() {
        std::string text;
        for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) text += line + "\n";
        return text;
    }
    // The exit status, or -1 when it did not exit by itself in time.
    int Wait() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(10'000);
        }
        return -1;
    }
};

// Runs the program with exactly this environment (nothing of the test's own leaks in).
std::unique_ptr<Process> Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> argStrings{EMBERWALK_SERVER_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = env;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    auto process = std::make_unique<Process>();
    const int rc =
        posix_spawn(&process->pid, EMBERWALK_SERVER_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    process->out = pipeFds[0];
    if (rc != 0) process->pid = -1;
    return process;
}

bool PortFree(int type, std::uint16_t port) {
    const int fd = ::socket(AF_INET, type, 0);
    // As the server binds: connections of an earlier run still in TIME_WAIT do not count.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

TEST(ServerProgram, StartsWithoutConfigurationAndStopsOnSigterm) {
    // The default ports are the point here; a server already running on them (a game session) wins.
    if (!PortFree(SOCK_STREAM, 47101) || !PortFree(SOCK_DGRAM, 47100))
        GTEST_SKIP() << "the default ports 47100/47101 are taken";
    TestFolder home;
    const std::vector<std::string> env{"HOME=" + home.path().string(), "PATH=/usr/bin:/bin"};
    auto server = Start({}, env);
    ASSERT_TRUE(server && server->pid > 0);
    const std::string dataDir = (home.path() / ".local/share/emberwalk-server").string();
    const std::string started = server->ReadLine();
    EXPECT_NE(started.find("127.0.0.1:47100"), std::string::npos) << started;
    EXPECT_NE(started.find("127.0.0.1:47101"), std::string::npos) << started;
    EXPECT_NE(started.find(dataDir), std::string::npos) << started;

    httplib::Client client("http://127.0.0.1:47101");
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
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
    EXPECT_EQ(server->Wait(), 0);
    EXPECT_NE(server->ReadLine().find("stopped (SIGTERM)"), std::string::npos);

    // The report reads the same default data folder.
    auto report = Start({"analytics-report"}, env);
    ASSERT_TRUE(report && report->pid > 0);
    EXPECT_EQ(report->ReadAll(), "ab12cd 2\nzz9999 1\ntotal 3\n");
    EXPECT_EQ(report->Wait(), 0);
}

TEST(ServerProgram, PostgresIsARecognisedSettingThatThisBuildRefuses) {
    TestFolder home;
    auto server =
        Start({"--http-port", "1", "--relay-port", "2"},
              {"HOME=" + home.path().string(), "EMBERWALK_SERVER_POSTGRES=host=db password=hunter2"});
    ASSERT_TRUE(server && server->pid > 0);
    const std::string said = server->ReadAll();
    EXPECT_EQ(server->Wait(), 2);
    EXPECT_NE(said.find("PostgreSQL storage is not built in this version"), std::string::npos) << said;
    EXPECT_EQ(said.find("hunter2"), std::string::npos);
}

TEST(ServerProgram, ABadSchemaFileStopsTheStartNamingTheFile) {
    TestFolder folder;
    const auto file = folder.path() / "schema.json";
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
    auto report = Start({"analytics-report", "--data-dir", folder.path().string()}, {});
    ASSERT_TRUE(report && report->pid > 0);
    EXPECT_NE(report->ReadAll().find("no store in"), std::string::npos);
    EXPECT_EQ(report->Wait(), 1);
}

}  // namespace
}  // namespace ew::test
