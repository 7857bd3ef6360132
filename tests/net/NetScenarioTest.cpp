// The scenario runner's net steps and conditions in a headless game process, against a started
// emberwalk-server: the game joins the room a client of this test made, waits on the room's
// players and properties, sets a player property the other side sees, and leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "net/NetFixture.h"
#include "support/ChildProcess.h"
#include "support/TestStoreServer.h"

#if !defined(EMBERWALK_GAME_BINARY) || !defined(EMBERWALK_SERVER_BINARY) || !defined(EMBERWALK_PROJECT_FILE)
#error "EMBERWALK_GAME_BINARY, EMBERWALK_SERVER_BINARY and EMBERWALK_PROJECT_FILE must be given"
#endif

extern char** environ;

namespace ew::test {
namespace {

using Json = nlohmann::json;

std::vector<std::string> OwnEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    return env;
}

std::string GameVersion() {
    std::ifstream in(EMBERWALK_PROJECT_FILE);
    return Json::parse(in).at("version").get<std::string>();
}

// Frames are not paced in a headless run, so waits on the network are bounded generously in frames.
Json Until(const std::string& condition) {
    return {{"until", condition}, {"max_frames", 20'000'000}};
}

TEST(NetScenario, AGameProcessMeetsAnotherClientThroughTheNetSteps) {
    TestFolder folder;
    const std::uint16_t httpPort = FreePort(SOCK_STREAM);
    const std::uint16_t relayPort = FreePort(SOCK_DGRAM);
    ASSERT_NE(httpPort, 0);
    ASSERT_NE(relayPort, 0);
    auto server = StartProcess(EMBERWALK_SERVER_BINARY,
                               {"--http-port", std::to_string(httpPort), "--relay-port", std::to_string(relayPort),
                                "--data-dir", (folder.path() / "server").string()},
                               {});
    ASSERT_TRUE(server && server->pid > 0);
    ASSERT_NE(server->ReadLine().find(":" + std::to_string(httpPort)), std::string::npos);

    // The other player: a client in this process that makes the room and picks its stage.
    ComponentRegistry registry;
    RegisterNetComponents(registry);
    World world(registry);
    world.SetLogSink([](const std::string&) {});
    NetClient& host = world.AddSystem<NetClient>(world, NetClientOptions{.port = relayPort, .timeoutMs = 5000});
    NoteTaker notes;
    host.AddListener(&notes);
    auto pump = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(host.Connect(GameVersion()));
    ASSERT_TRUE(pump([&] { return host.IsConnected(); }));
    ASSERT_TRUE(host.CreateRoom(2));
    ASSERT_TRUE(pump([&] { return host.InRoom(); }));
    ASSERT_TRUE(host.SetRoomProperties({{"sn", 1}}));

    const Json scenario = {
        {"scene", "Empty"},
        {"steps",
         {{{"net", "connect"}},
          Until("net.connected == true"),
          {{"net", "join"}},
          Until("net.inRoom == true"),
          Until("net.players == 2"),
          Until("net.room.sn == 1"),
          Until("net.master == false"),
          Until("net.player.go != true"),
          {{"net", {{"player", {{"go", true}}}}}},
          Until("net.player.go == true"),
          Until("net.room.end == done"),
          {{"net", "leave"}},
          Until("net.inRoom == false"),
          Until("net.state == Connected")}}};
    const auto file = folder.path() / "meet.json";
    std::ofstream(file) << scenario.dump();
    const auto report = folder.path() / "report.json";
    auto game = StartProcess(EMBERWALK_GAME_BINARY,
                             {"--scenario", file.string(), "--report", report.string(), "--server",
                              "http://127.0.0.1:" + std::to_string(httpPort), "--relay-port",
                              std::to_string(relayPort)},
                             OwnEnvironment());
    ASSERT_TRUE(game && game->pid > 0);

    // The game's player arrives and sets "go"; the room then says it is done, and the game leaves.
    auto guestSetGo = [&] {
        for (const auto& [actor, changes] : notes.playerChanges)
            if (actor != host.LocalActor() && changes.contains("go")) return true;
        return false;
    };
    EXPECT_TRUE(pump([&] { return host.room() && host.room()->PlayerCount() == 2; }));
    EXPECT_TRUE(pump(guestSetGo));
    ASSERT_TRUE(host.SetRoomProperties({{"end", std::string("done")}}));
    EXPECT_TRUE(pump([&] { return host.room() && host.room()->PlayerCount() == 1; }));

    int status = -1;
    pump([&] { return ::waitpid(game->pid, &status, WNOHANG) == game->pid; });
    game->pid = -1;
    const std::string said = game->ReadAll();
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    std::ifstream in(report);
    const Json written = Json::parse(in);
    EXPECT_EQ(written["failed_step"], nullptr);
    EXPECT_EQ(written["net"]["state"], "Connected");
    EXPECT_EQ(written["net"]["inRoom"], false);
    EXPECT_EQ(written["net"]["room"], nullptr);

    ASSERT_EQ(::kill(server->pid, SIGTERM), 0);
    EXPECT_EQ(server->Wait(), 0);
}

}  // namespace
}  // namespace ew::test
