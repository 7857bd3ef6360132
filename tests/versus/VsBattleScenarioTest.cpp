// The versus battle played through the scenario runner in a headless game against a started
// emberwalk-server, with a client of this test as the other player: it makes or joins the room,
// stands on the entry stand when the game's walker does, and reaches the goal or leaves when the
// scenario cues it through the room property "cue".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "foundation/SceneNames.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/device/Calendar.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetRegistration.h"
#include "platform/net/NetworkView.h"
#include "progression/LifeClock.h"
#include "services/AnalyticsConst.h"
#include "support/ChildProcess.h"
#include "support/TestStoreServer.h"
#include "versus/NetworkManager.h"

#if !defined(EMBERWALK_SERVER_BINARY) || !defined(EMBERWALK_PROJECT_FILE) || !defined(EMBERWALK_BATTLE_SCENE)
#error "EMBERWALK_SERVER_BINARY, EMBERWALK_PROJECT_FILE and EMBERWALK_BATTLE_SCENE must be given"
#endif

namespace ew::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kStartTicks = 739616LL * 86400 * kTicksPerSecond;  // 2026-01-01T00:00:00Z
// Network waits take real time while headless frames are not paced.
constexpr int kNetFrames = 20'000'000;
constexpr const char* kEmpty = R"({"format": 1, "objects": []})";

Json Until(const std::string& condition, int maxFrames = kNetFrames) {
    return {{"until", condition}, {"max_frames", maxFrames}};
}
Json Holds(const std::string& condition) {
    return Until(condition, 0);
}
// The scenario tells the other player what to do next.
[[maybe_unused]] Json Cue(const std::string& what) {
    return {{"net", {{"room", {{"cue", what}}}}}};
}

// From the launch through the home menu into the lobby, and on into the battle.
const std::vector<Json> kToBattle = {
    {{"until", "classic.walker != null"}, {"max_frames", 180}},
    {{"seconds", 1.0}},
    {{"tap", {540, 1500}}},
    {{"click", "Canvas/MainUI/MainUIBottom/Home"}},
    {{"click", "Canvas/ScrollHomeUI2/Versus"}},
    {{"until", "scene == VSLobby"}, {"max_frames", 5}},
    {{"frames", 2}},
    {{"click", "Canvas/Battle"}},
    Until("scene == VSBattle"),
    Until("versus.state == Stay"),
};
// Both walkers on the stand, the count-down, the start.
const std::vector<Json> kToRace = {Until("versus.isEntryResultPlayer == true"), Until("versus.state == Play")};

// A save of 50 stages reached unlocks the five characters of 10 to 50 stages at the first result:
// their panels open one after the other, each after the OK of the one before, and only then the
// buttons that lead on.
constexpr int kUnlocksAtFirstResult = 5;
void ClickThroughUnlocks(std::vector<Json>& steps) {
    for (int i = 0; i < kUnlocksAtFirstResult; ++i) {
        steps.push_back(Until("active Canvas/CharacterUnlockUI == true", 600));
        steps.push_back(Holds("active Canvas/VsResultUI/Buttons == false"));
        steps.push_back({{"click", "Canvas/CharacterUnlockUI/OK"}});
        steps.push_back({{"frames", 2}});
    }
    steps.push_back(Until("active Canvas/VsResultUI/Buttons == true", 5));
}

Json Save(Json extra = Json::object()) {
    Json save = {{"TUTORIAL_CLASSIC", "1"},
                 {"REACH_STAGE", "50"},
                 {"LAST_GET_DATE", "20260101"},
                 {"PNAME", "ann"},
                 {"VSLIFE", "3"},
                 {"VSTIME", LifeClock::TicksToStamp(kStartTicks)}};
    save.update(extra);
    return save;
}

std::string Saved(const ScenarioResult& r, const std::string& key) {
    const auto& save = r.report["save"];
    return save.contains(key) ? save[key].get<std::string>() : std::string();
}

int Count(const Json& list, const std::string& item) {
    int n = 0;
    for (const auto& entry : list) n += entry == item ? 1 : 0;
    return n;
}

#define ASSERT_PASSED(r) ASSERT_TRUE((r).passed) << (r).message << "\n" << (r).report.dump(1)

struct Server {
    std::string url;
    std::uint16_t relayPort = 0;
};

std::string ConnectionVersion() {
    std::ifstream in(EMBERWALK_PROJECT_FILE);
    return NetworkManager::ConnectionVersion(Json::parse(in).at("version").get<std::string>());
}

// The other player. As host it makes a room of two with the stage and, once the game's player is
// in, loads the battle for both as a master client does; as guest it joins the room the game made.
// On the stand it follows the game's walker; "cue" = "goal" publishes its goal, "leave" leaves.
class Opponent : public NetListener {
public:
    enum class Role { Host, Guest };

    Opponent(const Server& server, Role role, int stage) : role_(role), stage_(stage), world_(Registry()) {
        world_.SetLogSink([](const std::string&) {});
        world_.scenes().AddBuiltin(std::string(SceneName::VSBattle), kEmpty);
        net_ = &world_.AddSystem<NetClient>(world_, NetClientOptions{.port = server.relayPort, .timeoutMs = 5000});
        net_->SetAutomaticallySyncScene(true);
        net_->AddListener(this);
    }
    ~Opponent() override { net_->RemoveListener(this); }
    Opponent(const Opponent&) = delete;
    Opponent& operator=(const Opponent&) = delete;

    bool Open() {
        if (!net_->Connect(ConnectionVersion())) return false;
        if (!Pump([&] { return net_->IsConnected(); })) return false;
        if (role_ == Role::Guest) return true;
        if (!net_->CreateRoom(2)) return false;
        return Pump([&] { return net_->InRoom(); }) && net_->SetRoomProperties({{"sn", stage_}});
    }

    void Frame() {
        world_.Frame(1.0f / 60.0f);
        if (role_ == Role::Host && !started_ && net_->room() && net_->room()->PlayerCount() == 2) {
            started_ = true;
            net_->LoadLevel(SceneName::VSBattle);
        }
        // A guest looks for the game's room until it finds it.
        if (role_ == Role::Guest && net_->state() == NetState::Connected && !left_ &&
            std::chrono::steady_clock::now() >= nextJoin_) {
            nextJoin_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            net_->JoinRandomRoom();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    bool InRoom() const { return net_->InRoom(); }

    void OnPlayerPropertiesUpdate(const NetPlayer& target, const wire::Properties& changed) override {
        if (target.actor == net_->LocalActor() || entered_) return;
        if (PropertyAs<bool>(changed, "en").value_or(false)) {
            entered_ = true;
            Publish("en", true);
        }
    }
    void OnRoomPropertiesUpdate(const wire::Properties& changed) override {
        const auto cue = PropertyAs<std::string>(changed, "cue");
        if (!cue) return;
        if (*cue == "goal") Publish("go", true);
        if (*cue == "leave") {
            left_ = true;
            net_->LeaveRoom();
        }
    }

private:
    static ComponentRegistry& Registry() {
        static ComponentRegistry r;
        if (!r.Find<NetworkView>()) RegisterNetComponents(r);
        return r;
    }
    void Publish(const std::string& key, bool value) {
        net_->SetLocalPlayerProperties({{"pl", net_->LocalActor()}, {key, value}});
    }
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) Frame();
        return done();
    }

    Role role_;
    std::int32_t stage_;
    World world_;
    NetClient* net_ = nullptr;
    bool started_ = false;
    bool entered_ = false;
    bool left_ = false;
    std::chrono::steady_clock::time_point nextJoin_{};
};

// The battle scene with every stage's time limit set to seconds (0: as the scene has it).
std::string BattleScene(double seconds) {
    std::ifstream in(EMBERWALK_BATTLE_SCENE);
    std::stringstream text;
    text << in.rdbuf();
    if (seconds <= 0) return text.str();
    Json scene = Json::parse(text.str());
    for (auto& object : scene["objects"])
        for (auto& component : object["components"])
            if (component["type"] == "VsBattleManager") component["stageTime"] = {seconds, seconds, seconds};
    return scene.dump();
}

struct Battle {
    std::vector<Json> steps;
    Json save = Save();
    double stageSeconds = 0;
    Json extra = Json::object();
};

ScenarioResult Play(const Server& server, Opponent& opponent, const Battle& battle) {
    Json doc = {{"scene", "Load"}, {"save", battle.save}, {"steps", Json::array()}};
    for (const auto& s : kToBattle) doc["steps"].push_back(s);
    for (const auto& s : battle.steps) doc["steps"].push_back(s);
    doc.update(battle.extra);
    const Scenario scenario = Scenario::Parse(doc, "battle.json");
    ApplicationOptions options = Application::HeadlessOptions(scenario, std::nullopt);
    options.server = server.url;
    options.relayPort = server.relayPort;
    Application app(options);
    app.world().scenes().AddBuiltin(std::string(SceneName::VSBattle), BattleScene(battle.stageSeconds));
    ScenarioRunner runner(app);
    runner.AddFrameWatcher([&opponent] { opponent.Frame(); });
    return runner.Run(scenario);
}

class VsBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::uint16_t httpPort = FreePort(SOCK_STREAM);
        server_.relayPort = FreePort(SOCK_DGRAM);
        ASSERT_NE(httpPort, 0);
        ASSERT_NE(server_.relayPort, 0);
        process_ = StartProcess(EMBERWALK_SERVER_BINARY,
                                {"--http-port", std::to_string(httpPort), "--relay-port",
                                 std::to_string(server_.relayPort), "--data-dir", (folder_.path() / "server").string()},
                                {});
        ASSERT_TRUE(process_ && process_->pid > 0);
        ASSERT_NE(process_->ReadLine().find(":" + std::to_string(httpPort)), std::string::npos);
        server_.url = "http://127.0.0.1:" + std::to_string(httpPort);
    }
    void TearDown() override {
        if (!process_ || process_->pid <= 0) return;
        ASSERT_EQ(::kill(process_->pid, SIGTERM), 0);
        EXPECT_EQ(process_->Wait(), 0);
    }

    Server server_;

private:
    TestFolder folder_;
    std::unique_ptr<Process> process_;
};

// Each battle stage is raced through: the fire wall(s) burnt by taps, the walker at the goal first.
TEST_F(VsBattleTest, EachStageIsClearedByTapsAndTheOwnGoalFirstWins) {
    struct Case {
        int stage;
        std::vector<std::string> taps;
    };
    for (const Case& c : {Case{0, {"FireWall"}}, Case{1, {"FireWall", "FireWall2"}}, Case{2, {"FireWall"}}}) {
        SCOPED_TRACE(c.stage);
        Opponent opponent(server_, Opponent::Role::Host, c.stage);
        ASSERT_TRUE(opponent.Open());
        Battle battle;
        battle.save = Save({{"SCORE", "7"}, {"VSENTRY", "2"}, {"VSWIN", "1"}, {"VSLIFE", "5"}});
        battle.steps = kToRace;
        battle.steps.push_back(Holds("versus.stageNo == " + std::to_string(c.stage)));
        for (const auto& tap : c.taps) {
            battle.steps.push_back({{"tap_object", tap}});
            battle.steps.push_back(Until("active " + tap + " == false", 2000));
        }
        battle.steps.push_back(Until("versus.state == GameClear", 3000));
        battle.steps.push_back(Holds("versus.resultType == Win"));
        ClickThroughUnlocks(battle.steps);
        battle.steps.push_back(Holds("text Canvas/VsResultUI/ResultText == WIN!"));
        battle.steps.push_back(Holds("text Canvas/VsResultUI/ScoreText == 3"));
        battle.steps.push_back(Holds("active AdOverlay/Banner == true"));
        battle.steps.push_back(Holds("active Canvas/VsResultUI/RewardsScoreUI == true"));
        // The goal and entry are taken off the player at the end.
        battle.steps.push_back(Until("net.player.go == null"));
        battle.steps.push_back(Holds("net.player.en == null"));
        const ScenarioResult r = Play(server_, opponent, battle);
        ASSERT_PASSED(r);
        EXPECT_EQ(Saved(r, "SCORE"), "10");
        EXPECT_EQ(Saved(r, "VSENTRY"), "3");
        EXPECT_EQ(Saved(r, "VSWIN"), "2");
        const Json& heard = r.report["audio"]["heard"];
        EXPECT_EQ(Count(heard["se"], "SE_Ready"), 1);
        EXPECT_EQ(Count(heard["se"], "SE_Go"), 1);
        EXPECT_EQ(Count(heard["se"], "SE_Result_Win"), 1);
    }
}

}  // namespace
}  // namespace ew::test
