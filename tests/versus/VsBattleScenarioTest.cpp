// The versus battle played through the scenario runner in a headless game against a started
// emberwalk-server, with a client of this test as the other player: it makes or joins the room,
// stands on the entry stand when the game's walker does, and reaches the goal or leaves when the
// scenario cues it through the room property "cue".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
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
constexpr int kNetFrames = 100'000;
constexpr const char* kEmpty = R"({"format": 1, "objects": []})";

Json Until(const std::string& condition, int maxFrames = kNetFrames) {
    return {{"until", condition}, {"max_frames", maxFrames}};
}
Json Holds(const std::string& condition) {
    return Until(condition, 0);
}
// The scenario tells the other player what to do next.
Json Cue(const std::string& what) {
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
const std::vector<Json> kToRace = {Until("versus.isEntryResultPlayer == true"),
                                   Until("versus.state == Play")};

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
    Json save = {
        {"TUTORIAL_CLASSIC", "1"}, {"REACH_STAGE", "50"}, {"LAST_GET_DATE", "20260101"},
        {"PNAME", "ann"},          {"VSLIFE", "3"},       {"VSTIME", LifeClock::TicksToStamp(kStartTicks)}};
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

    // holdEntry: stands on the stand only when cued ("enter"), not as soon as the game's walker does.
    Opponent(const Server& server, Role role, int stage, bool holdEntry = false)
        : role_(role), stage_(stage), holdEntry_(holdEntry), world_(Registry()) {
        world_.SetLogSink([](const std::string&) {});
        world_.scenes().AddBuiltin(std::string(SceneName::VSBattle), kEmpty);
        net_ = &world_.AddSystem<NetClient>(world_,
                                            NetClientOptions{.port = server.relayPort, .timeoutMs = 5000});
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
    // The character the opponent's walker is made of when it enters; none unless set.
    void WalkWith(std::string character) { walker_ = std::move(character); }

    void OnPlayerPropertiesUpdate(const NetPlayer& target, const wire::Properties& changed) override {
        if (target.actor == net_->LocalActor() || entered_ || holdEntry_) return;
        if (PropertyAs<bool>(changed, "en").value_or(false)) Enter();
    }
    void OnRoomPropertiesUpdate(const wire::Properties& changed) override {
        const auto cue = PropertyAs<std::string>(changed, "cue");
        if (!cue) return;
        if (*cue == "enter" && !entered_) Enter();
        if (*cue == "goal") Publish("go", true);
        // As a winner's result does: "go" and "en" taken off in one write.
        if (*cue == "finish")
            net_->SetLocalPlayerProperties({{"go", std::monostate{}}, {"en", std::monostate{}}});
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
    void Enter() {
        entered_ = true;
        // Its walker, made as a player makes one: on the other device the character of that name.
        if (!walker_.empty()) net_->Instantiate(walker_, Vec3(-3.5f, 4.5f, 0), Quat(1, 0, 0, 0));
        Publish("en", true);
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
    bool holdEntry_;
    std::string walker_;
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
    for (auto& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        for (auto& component : object["components"])
            if (component["type"] == "VsBattleManager") component["stageTime"] = {seconds, seconds, seconds};
    }
    return scene.dump();
}

struct Battle {
    std::vector<Json> steps;
    Json save = Save();
    double stageSeconds = 0;
    Json extra = Json::object();
    // Game seconds per real second at most. Every networked object streams at its rate in game
    // time, and the relay holds each client to its message rate in real time.
    double pace = 8;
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
    {
        const auto start = std::chrono::steady_clock::now();
        auto frames = std::make_shared<long long>(0);
        runner.AddFrameWatcher([start, frames, pace = battle.pace] {
            const auto due =
                start + std::chrono::duration<double>(static_cast<double>(++*frames) / (60.0 * pace));
            std::this_thread::sleep_until(due);
        });
    }
    return runner.Run(scenario);
}

class VsBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::uint16_t httpPort = FreePort(SOCK_STREAM);
        server_.relayPort = FreePort(SOCK_DGRAM);
        ASSERT_NE(httpPort, 0);
        ASSERT_NE(server_.relayPort, 0);
        process_ = StartProcess(
            EMBERWALK_SERVER_BINARY,
            {"--http-port", std::to_string(httpPort), "--relay-port", std::to_string(server_.relayPort),
             "--data-dir", (folder_.path() / "server").string()},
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

// Until both players stand on the stand nothing starts; then "SE_Ready" once, the count-down 5 to 1,
// "SE_Go", a battle tune and the give-up button, and the run once the fade has cleared.
TEST_F(VsBattleTest, TheCountDownRunsOnlyOnceBothPlayersHaveEntered) {
    Opponent opponent(server_, Opponent::Role::Host, 0, /*holdEntry=*/true);
    ASSERT_TRUE(opponent.Open());
    Battle battle;
    battle.steps = {Until("versus.walker != null", 600),
                    Until("net.player.en == true"),
                    {{"seconds", 3.0}},
                    Holds("versus.state == Stay"),
                    Holds("versus.entryFlg == false"),
                    Holds("active Canvas/VsCountUI == false"),
                    Holds("active Canvas/MainUI == true"),
                    Holds("active Canvas/MainUI/MainUITimer == false"),
                    Cue("enter"),
                    Until("active Canvas/VsCountUI == true"),
                    Holds("versus.entryTimeLeft == 5")};
    for (int shown = 5; shown >= 1; --shown)
        battle.steps.push_back(
            Until("text Canvas/VsCountUI/VsCountDownUI/Count == " + std::to_string(shown), 70));
    battle.steps.push_back(Until("active Canvas/VsCountUI/VsCountGoUI == true", 70));
    battle.steps.push_back(Holds("active Canvas/VsCountUI/VsCountDownUI == false"));
    battle.steps.push_back(Holds("active Canvas/MainUI/Reload == true"));
    battle.steps.push_back(Until("versus.state == Play", 5));
    battle.steps.push_back(Holds("active Canvas/MainUI/MainUITimer == true"));
    battle.steps.push_back(Holds("active FireUI == true"));
    battle.steps.push_back(Until("text Canvas/MainUI/MainUITimer/Timer == 59", 2));
    const ScenarioResult r = Play(server_, opponent, battle);
    ASSERT_PASSED(r);
    const Json& heard = r.report["audio"]["heard"];
    EXPECT_EQ(Count(heard["se"], "SE_Ready"), 1);
    EXPECT_EQ(Count(heard["se"], "SE_Go"), 1);
    ASSERT_FALSE(heard["music"].empty());
    EXPECT_EQ(heard["music"].back().get<std::string>().rfind("BGM_", 0), 0u) << heard["music"].dump();
    EXPECT_EQ(r.report["audio"]["bgm"], heard["music"].back());
}

// The other player's goal ends the race as a loss here: nothing added but the entry, no
// rewarded point, the light on the winner's side (the master client's, player 1).
TEST_F(VsBattleTest, TheOpponentsGoalFirstIsALoss) {
    Opponent opponent(server_, Opponent::Role::Host, 0);
    ASSERT_TRUE(opponent.Open());
    Battle battle;
    battle.save = Save({{"SCORE", "7"}, {"VSENTRY", "2"}, {"VSWIN", "1"}});
    battle.steps = kToRace;
    battle.steps.push_back(Cue("goal"));
    battle.steps.push_back(Until("versus.state == GameClear"));
    battle.steps.push_back(Holds("versus.resultType == Lose"));
    ClickThroughUnlocks(battle.steps);
    battle.steps.push_back(Holds("text Canvas/VsResultUI/ResultText == LOSE..."));
    battle.steps.push_back(Holds("text Canvas/VsResultUI/ScoreText == 0"));
    battle.steps.push_back(Holds("active Canvas/VsResultUI/RewardsScoreUI == false"));
    battle.steps.push_back(Holds("active ResultStage/LeftLight == true"));
    battle.steps.push_back(Holds("active ResultStage/RightLight == false"));
    battle.steps.push_back(Holds("active Directional Light == false"));
    const ScenarioResult r = Play(server_, opponent, battle);
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "SCORE"), "7");
    EXPECT_EQ(Saved(r, "VSENTRY"), "3");
    EXPECT_EQ(Saved(r, "VSWIN"), "1");
    EXPECT_EQ(Count(r.report["audio"]["heard"]["se"], "SE_Result_Lose"), 1);
}

// Both players at the goal in one evaluation is a draw. Derived before the start, it waits in
// goalFlg and ends the race as soon as it runs. A draw offers the rewarded point: the shown battle
// score and the saved score go up by one when the video is watched to its end.
TEST_F(VsBattleTest, BothAtTheGoalInOneEvaluationIsADrawWithTheRewardedPoint) {
    Opponent opponent(server_, Opponent::Role::Host, 0, /*holdEntry=*/true);
    ASSERT_TRUE(opponent.Open());
    Battle battle;
    battle.save = Save({{"SCORE", "7"}, {"VSENTRY", "2"}, {"VSWIN", "1"}});
    battle.steps = {Until("net.player.en == true"),
                    {{"net", {{"player", {{"go", true}}}}}},
                    Cue("goal"),
                    Until("versus.goalFlg == true"),
                    Until("versus.resultType == Draw"),
                    Holds("versus.state == Stay"),
                    Cue("enter")};
    for (const auto& s : kToRace) battle.steps.push_back(s);
    battle.steps.push_back(Until("versus.state == GameClear", 5));
    battle.steps.push_back(Holds("versus.resultType == Draw"));
    ClickThroughUnlocks(battle.steps);
    battle.steps.push_back(Holds("text Canvas/VsResultUI/ResultText == DRAW"));
    battle.steps.push_back(Holds("text Canvas/VsResultUI/ScoreText == 1"));
    battle.steps.push_back(Holds("active ResultStage/LeftLight == false"));
    battle.steps.push_back(Holds("active ResultStage/RightLight == false"));
    battle.steps.push_back({{"click", "Canvas/VsResultUI/RewardsScoreUI"}});
    battle.steps.push_back(Until("ads.showing != null", 5));
    battle.steps.push_back(Until("ads.showing == null"));
    battle.steps.push_back({{"frames", 2}});
    battle.steps.push_back(Holds("text Canvas/VsResultUI/ScoreText == 2"));
    battle.steps.push_back(Holds("active Canvas/VsResultUI/RewardsScoreUI == false"));
    battle.steps.push_back(Holds("ads.timeScale == 1.0"));
    const ScenarioResult r = Play(server_, opponent, battle);
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "SCORE"), "9") << "one for the draw, one for the video";
    EXPECT_EQ(Saved(r, "VSENTRY"), "3");
    EXPECT_EQ(Saved(r, "VSWIN"), "1");
    EXPECT_EQ(Count(r.report["analytics"], AnalyticsConst::KEY_055), 1);
    EXPECT_EQ(Count(r.report["analytics"], AnalyticsConst::KEY_036), 1);
}

// Nobody at the goal when the timer runs out is a draw: with a stage time of 3 s on the network
// clock the warning is on from the start, the walker is marked dead by the time-out, and a
// time-over shows no banner.
TEST_F(VsBattleTest, ATimeOverWithNobodyAtTheGoalIsADrawWithoutABanner) {
    Opponent opponent(server_, Opponent::Role::Host, 1);
    ASSERT_TRUE(opponent.Open());
    Battle battle;
    battle.stageSeconds = 3;
    battle.save = Save({{"SCORE", "7"}});
    battle.steps = kToRace;
    battle.steps.push_back(Until("versus.redTextFlg == false", 2));
    battle.steps.push_back(Until("versus.state == TimeOver"));
    battle.steps.push_back(Holds("versus.resultType == Draw"));
    battle.steps.push_back(Holds("versus.walker.gameOverNo == 1"));
    battle.steps.push_back(Holds("active Canvas/MainUI == false"));
    ClickThroughUnlocks(battle.steps);
    battle.steps.push_back(Holds("text Canvas/VsResultUI/ResultText == DRAW"));
    battle.steps.push_back(Holds("active AdOverlay/Banner == false"));
    battle.steps.push_back(Until("net.player.go == null"));
    const ScenarioResult r = Play(server_, opponent, battle);
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "SCORE"), "8");
    EXPECT_EQ(Saved(r, "VSENTRY"), "1");
}

// Giving up kills the walker: the screen fades, a new stage copy and walker come, and the race
// resumes with the timer that never stopped; a second press while the screen fades does nothing.
// The warning of the last ten seconds is given again for the new attempt.
TEST_F(VsBattleTest, ADeathRespawnsTheWalkerWhileTheTimerRuns) {
    Opponent opponent(server_, Opponent::Role::Host, 0);
    ASSERT_TRUE(opponent.Open());
    Battle battle;
    battle.stageSeconds = 5;
    battle.steps = kToRace;
    battle.steps.push_back(Until("versus.timeLeft == 3"));
    battle.steps.push_back({{"click", "Canvas/MainUI/Reload"}});
    battle.steps.push_back(Holds("versus.walker.isGameOver == true"));
    battle.steps.push_back(Holds("versus.walker.gameOverNo == 2"));
    battle.steps.push_back(Until("versus.state == Ready", 2));
    battle.steps.push_back({{"frames", 10}});
    battle.steps.push_back({{"click", "Canvas/MainUI/Reload"}});
    battle.steps.push_back(Holds("versus.state == Ready"));
    battle.steps.push_back(Until("versus.reloadNow == true", 200));
    battle.steps.push_back(Until("versus.state == Play", 200));
    battle.steps.push_back(Holds("versus.walker.isGameOver == false"));
    battle.steps.push_back(Until("versus.redTextFlg == false", 2));
    battle.steps.push_back(Holds("versus.timeLeft != 4"));
    battle.steps.push_back(Holds("versus.reloadNow == false"));
    battle.steps.push_back({{"tap_object", "FireWall"}});
    battle.steps.push_back(Until("versus.state == GameClear"));
    battle.steps.push_back(Holds("versus.resultType == Win"));
    const ScenarioResult r = Play(server_, opponent, battle);
    ASSERT_PASSED(r);
}

// The opponent's goal reaches this device while it respawns, and the winner's result takes its
// "go" off again before this device plays on: the pending loss stays a loss, not a draw.
TEST_F(VsBattleTest, TheOpponentsGoalDuringARespawnStaysALossWhenItsGoalIsTakenOff) {
    Opponent opponent(server_, Opponent::Role::Host, 0);
    ASSERT_TRUE(opponent.Open());
    Battle battle;
    battle.steps = kToRace;
    battle.steps.push_back({{"click", "Canvas/MainUI/Reload"}});
    battle.steps.push_back(Until("versus.state == Ready", 2));
    battle.steps.push_back(Cue("goal"));
    battle.steps.push_back(Until("versus.goalFlg == true"));
    battle.steps.push_back(Holds("versus.resultType == Lose"));
    battle.steps.push_back(Holds("versus.state == Ready"));
    battle.steps.push_back(Cue("finish"));
    battle.steps.push_back(Until("versus.state == GameClear"));
    battle.steps.push_back(Holds("versus.resultType == Lose"));
    const ScenarioResult r = Play(server_, opponent, battle);
    ASSERT_PASSED(r);
}

// The other player leaves mid-race: this device becomes the master client, the race goes on alone
// and the own goal wins, with the light on this player's side (player 2's, as it was the guest).
TEST_F(VsBattleTest, TheOpponentLeavingMidRaceLeavesARaceThatTheOwnGoalWins) {
    Opponent opponent(server_, Opponent::Role::Host, 0);
    ASSERT_TRUE(opponent.Open());
    Battle battle;
    battle.steps = kToRace;
    battle.steps.push_back(Holds("net.master == false"));
    battle.steps.push_back(Cue("leave"));
    battle.steps.push_back(Until("net.players == 1"));
    battle.steps.push_back(Until("versus.masterSwitcheFlg == true"));
    battle.steps.push_back(Holds("net.master == true"));
    battle.steps.push_back(Holds("versus.state == Play"));
    battle.steps.push_back({{"tap_object", "FireWall"}});
    battle.steps.push_back(Until("versus.state == GameClear"));
    battle.steps.push_back(Holds("versus.resultType == Win"));
    ClickThroughUnlocks(battle.steps);
    battle.steps.push_back(Holds("active ResultStage/RightLight == true"));
    battle.steps.push_back(Holds("active ResultStage/LeftLight == false"));
    battle.steps.push_back({{"click", "Canvas/VsResultUI/Buttons/Return"}});
    battle.steps.push_back(Until("scene == VSLobby"));
    battle.steps.push_back(Until("net.state == Disconnected"));
    const ScenarioResult r = Play(server_, opponent, battle);
    ASSERT_PASSED(r);
    EXPECT_FALSE(opponent.InRoom());
}

// As the master client this device makes the result stage's copies of both walkers when both have
// entered; after its win the winner's copy cheers and the loser's cries (the calls reach every
// device, this one included), and the light is on the winner's side, player 1's.
TEST_F(VsBattleTest, TheMasterClientsCopiesCheerAndCryOnTheResultStage) {
    Opponent opponent(server_, Opponent::Role::Guest, 0);
    opponent.WalkWith("Anthony");
    ASSERT_TRUE(opponent.Open());
    Battle battle;
    // The room's creator picks the stage at random: this seed picks stage 2.
    battle.extra = {{"seed", 3}};
    // Three walkers stream from this device here: its own and the result stage's two copies.
    battle.pace = 2;
    battle.steps = kToRace;
    battle.steps.push_back(Holds("net.master == true"));
    battle.steps.push_back(Holds("versus.stageNo == 2"));
    battle.steps.push_back({{"tap_object", "FireWall"}});
    battle.steps.push_back(Until("versus.state == GameClear"));
    battle.steps.push_back(Holds("versus.resultType == Win"));
    ClickThroughUnlocks(battle.steps);
    battle.steps.push_back(Holds("active ResultStage/LeftLight == true"));
    battle.steps.push_back(Holds("active ResultStage/RightLight == false"));
    const ScenarioResult r = Play(server_, opponent, battle);
    ASSERT_PASSED(r);
    const Json& se = r.report["audio"]["heard"]["se"];
    EXPECT_EQ(Count(se, "SE_Win"), 1) << "the winner's copy cheers";
    EXPECT_EQ(Count(se, "SE_Lose"), 1) << "the loser's copy cries";
    EXPECT_EQ(Count(se, "SE_Result_Draw"), 0);
}

// A win below the most lives draws the life bonus from the seeded random source: about half of
// the seeds grant none and show no bonus; a granted one is 1, 3 or 5 lives, shown and added up to
// the most, 5. (The lives are below 5 at every result: the battle's start spends one.)
TEST_F(VsBattleTest, AWinBelowFiveLivesMayGrantALifeBonusUpToFive) {
    struct Case {
        int seed;
        int lives;  // before the battle, which spends one
    };
    int granted = 0, notGranted = 0;
    for (const Case& c : {Case{7, 3}, Case{8, 3}, Case{9, 5}, Case{10, 3}, Case{11, 5}, Case{12, 2},
                          Case{13, 3}, Case{14, 4}}) {
        SCOPED_TRACE(c.seed);
        Opponent opponent(server_, Opponent::Role::Host, 0);
        ASSERT_TRUE(opponent.Open());
        Battle battle;
        battle.extra = {{"seed", c.seed}};
        battle.save = Save({{"VSLIFE", std::to_string(c.lives)}});
        battle.steps = kToRace;
        battle.steps.push_back({{"tap_object", "FireWall"}});
        battle.steps.push_back(Until("versus.state == GameClear"));
        battle.steps.push_back(Holds("versus.resultType == Win"));
        ClickThroughUnlocks(battle.steps);
        battle.steps.push_back({{"snapshot", "result"}});
        battle.extra["watch"] = {"Canvas/VsResultUI/LifeBonus", "Canvas/VsResultUI/LifeBonus/WinBonus"};
        const ScenarioResult r = Play(server_, opponent, battle);
        ASSERT_PASSED(r);
        const Json& shown = r.report["watch"]["Canvas/VsResultUI/LifeBonus"];
        const int before = c.lives - 1;
        const int bonus = r.report["versus"]["lifeBonus"].get<int>();
        if (bonus == 0) {
            ++notGranted;
            EXPECT_EQ(Saved(r, "VSLIFE"), std::to_string(before));
            EXPECT_EQ(shown["active"], false);
        } else {
            ++granted;
            EXPECT_TRUE(bonus == 1 || bonus == 3 || bonus == 5) << bonus;
            EXPECT_EQ(Saved(r, "VSLIFE"), std::to_string(std::min(before + bonus, 5)));
            EXPECT_EQ(shown["active"], true);
            bool text = false;
            for (const auto& component :
                 r.report["watch"]["Canvas/VsResultUI/LifeBonus/WinBonus"]["components"])
                if (component["type"] == "Text")
                    text = component["fields"]["text"] == "+" + std::to_string(bonus);
            EXPECT_TRUE(text);
        }
    }
    EXPECT_GT(granted, 0);
    EXPECT_GT(notGranted, 0);
}

}  // namespace
}  // namespace ew::test
