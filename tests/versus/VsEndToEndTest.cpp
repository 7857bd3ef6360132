// The versus mode end to end with real processes: emberwalk-server and two headless games, each
// driven by its scenario, meet through the lobby's matchmaking, race through the same battle stage
// and post their scores; the ranking of each then shows the other. Also a draw at the time-over, a
// player alone whose matchmaking times out, and a player killed mid-race.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/device/Calendar.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetListener.h"
#include "platform/net/NetRegistration.h"
#include "platform/net/NetworkView.h"
#include "progression/LifeClock.h"
#include "services/AnalyticsConst.h"
#include "support/GameProcesses.h"

#if !defined(EMBERWALK_GAME_BINARY) || !defined(EMBERWALK_SERVER_BINARY) || !defined(EMBERWALK_PROJECT_FILE) || \
    !defined(EMBERWALK_ASSETS_DIR)
#error "EMBERWALK_GAME_BINARY, EMBERWALK_SERVER_BINARY, EMBERWALK_PROJECT_FILE and EMBERWALK_ASSETS_DIR must be given"
#endif

namespace ew::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kStartTicks = 739616LL * 86400 * kTicksPerSecond;  // 2026-01-01T00:00:00Z
// Waits on the other process or the network take real time while headless frames are not paced:
// their frame bound is generous, and the run's time limit is what ends a hung run.
constexpr int kNetFrames = 300'000;
constexpr auto kRunLimit = std::chrono::seconds(120);
// The second player clicks BATTLE this many frames after the first, so that the first has made
// the room the second joins, inside the first's matchmaking time-out (600 frames). How many that
// takes depends on how fast each process runs, so each new attempt of a pair tries the next.
constexpr std::array<int, 8> kSecondPlayerLags{30, 120, 10, 240, 60, 0, 180, 30};

Json Until(const std::string& condition, int maxFrames = kNetFrames) {
    return {{"until", condition}, {"max_frames", maxFrames}};
}
Json Holds(const std::string& condition) {
    return Until(condition, 0);
}
Json Quoted(const std::string& path, const std::string& text) {
    return Holds("text " + path + " == \"" + text + "\"");
}
Json Net(const Json& action) {
    return {{"net", action}};
}
void Append(std::vector<Json>& steps, const std::vector<Json>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
}

// From the launch into the home menu.
const std::vector<Json> kToHome = {
    Until("classic.walker != null", 180),
    {{"seconds", 1.0}},
    {{"tap", {540, 1500}}},
    {{"click", "Canvas/MainUI/MainUIBottom/Home"}},
};
// From the home menu into the lobby.
const std::vector<Json> kHomeToLobby = {
    {{"click", "Canvas/ScrollHomeUI2/Versus"}},
    Until("scene == VSLobby", 5),
    {{"frames", 2}},
};

// The two players line up in a room of their own before either opens the lobby (whose
// matchmaking would take over any connection): the first waits there, the doorman (a client of
// this test) sees it in and leaves, the second comes, and both leave and disconnect. The "step"
// room property says who may go on.
const std::vector<Json> kFirstInLine = {
    Net("connect"),           Until("net.connected == true"), Net("join"),
    Until("net.inRoom == true"), Until("net.players == 2"),  Net({{"room", {{"step", 1}}}}),
    Until("net.players == 1"), Until("net.players == 2"),    Net({{"room", {{"step", 2}}}}),
    Until("net.players == 1"), Net("leave"),                 Until("net.inRoom == false"),
    Net("disconnect"),        Until("net.state == Disconnected"),
};
const std::vector<Json> kSecondInLine = {
    Net("connect"),        Until("net.connected == true"), Net("join"),
    Until("net.inRoom == true"), Until("net.room.step == 2"), Net("leave"),
    Until("net.inRoom == false"), Net("disconnect"),        Until("net.state == Disconnected"),
};

// A save of 50 stages reached unlocks five characters at the first result: their panels open one
// after the other, each after the OK of the one before, and only then the buttons that lead on.
constexpr int kUnlocksAtFirstResult = 5;
std::vector<Json> ClickThroughUnlocks() {
    std::vector<Json> steps;
    for (int i = 0; i < kUnlocksAtFirstResult; ++i) {
        steps.push_back(Until("active Canvas/CharacterUnlockUI == true", 600));
        steps.push_back({{"click", "Canvas/CharacterUnlockUI/OK"}});
        steps.push_back({{"frames", 2}});
    }
    steps.push_back(Until("active Canvas/VsResultUI/Buttons == true", 5));
    return steps;
}

// BATTLE in the lobby, through matchmaking into the battle, both walkers on the stand, the start.
std::vector<Json> BattleFromLobby(std::optional<int> stage) {
    std::vector<Json> steps;
    steps.push_back({{"click", "Canvas/Battle"}});
    steps.push_back(Until("active LoadingUI == true", 2));
    steps.push_back(Until("net.inRoom == true"));
    // Past the time-out's 600 frames nobody is waiting any more: the meeting was missed.
    steps.push_back(Until("net.players == 2", 1500));
    steps.push_back(Until("scene == VSBattle"));
    steps.push_back(Until("versus.state == Stay"));
    if (stage) steps.push_back(Holds("versus.stageNo == " + std::to_string(*stage)));
    steps.push_back(Until("versus.isEntryResultPlayer == true"));
    steps.push_back(Until("versus.state == Play"));
    return steps;
}

// The result screen through its unlock panels and back to the lobby (the room is left).
std::vector<Json> ResultToLobby(const std::string& resultText, const std::string& score) {
    std::vector<Json> steps = ClickThroughUnlocks();
    steps.push_back(Holds("text Canvas/VsResultUI/ResultText == " + resultText));
    steps.push_back(Holds("text Canvas/VsResultUI/ScoreText == " + score));
    steps.push_back({{"snapshot", "result"}});
    steps.push_back({{"click", "Canvas/VsResultUI/Buttons/Return"}});
    steps.push_back(Until("scene == VSLobby"));
    steps.push_back(Until("net.state == Disconnected"));
    return steps;
}

std::vector<Json> TapsToGoal() {
    return {{{"tap_object", "FireWall"}},
            Until("active FireWall == false", 2000),
            Until("versus.state == GameClear", 3000),
            Holds("versus.resultType == Win")};
}

Json Save(const std::string& score) {
    return {{"TUTORIAL_CLASSIC", "1"},
            {"REACH_STAGE", "50"},
            {"LAST_GET_DATE", "20260101"},
            {"SCORE", score},
            {"VSLIFE", "3"},
            {"VSTIME", LifeClock::TicksToStamp(kStartTicks)}};
}

Json Scenario(const std::vector<Json>& steps, const Json& save = nullptr) {
    Json doc = {{"scene", "Load"}, {"steps", steps}, {"watch", {"Canvas/VsResultUI/LifeBonus/WinBonus"}}};
    if (!save.is_null()) doc["save"] = save;
    return doc;
}

std::string Saved(const Json& report, const std::string& key) {
    const Json& save = report["save"];
    return save.contains(key) ? save[key].get<std::string>() : std::string();
}
int Count(const Json& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}
// The life bonus the win showed at the result (0: none).
int ShownLifeBonus(const Json& report) {
    for (const Json& snapshot : report["snapshots"]) {
        const Json& bonus = snapshot["watch"]["Canvas/VsResultUI/LifeBonus/WinBonus"];
        if (!bonus.value("activeInHierarchy", false)) continue;
        for (const Json& c : bonus["components"])
            if (c["type"] == "Text") return std::stoi(c["fields"]["text"].get<std::string>().substr(1));
    }
    return 0;
}

// The relay's --stats line of one connection.
struct Traffic {
    double seconds = 0;
    double messagesIn = 0, bytesIn = 0, messagesOut = 0, bytesOut = 0;
};
std::vector<Traffic> TrafficLines(const std::vector<std::string>& lines) {
    static const std::regex line(
        R"(relay: traffic of client \d+ over ([0-9.]+) s: (\d+) messages \((\d+) bytes\) in, (\d+) messages \((\d+) bytes\) out)");
    std::vector<Traffic> found;
    for (const std::string& text : lines) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            found.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])});
    }
    return found;
}

std::string GameVersion() {
    std::ifstream in(EMBERWALK_PROJECT_FILE);
    return Json::parse(in).at("version").get<std::string>();
}

// The client that lets the first player into line: it joins the room the first player waits in
// and leaves once told to.
class Doorman : public NetListener {
public:
    explicit Doorman(std::uint16_t relayPort) : world_(Registry()) {
        world_.SetLogSink([](const std::string&) {});
        net_ = &world_.AddSystem<NetClient>(world_, NetClientOptions{.port = relayPort, .timeoutMs = 5000});
        net_->AddListener(this);
        net_->Connect(GameVersion());
    }
    ~Doorman() override { net_->RemoveListener(this); }
    Doorman(const Doorman&) = delete;
    Doorman& operator=(const Doorman&) = delete;

    void Frame() {
        world_.Frame(1.0f / 60.0f);
        const auto now = std::chrono::steady_clock::now();
        if (!done_ && net_->state() == NetState::Connected && now >= nextJoin_) {
            nextJoin_ = now + std::chrono::milliseconds(100);
            net_->JoinRandomRoom();
        }
    }
    // In, seen, and gone again.
    bool Done() const { return done_ && net_->state() == NetState::Connected; }

    void OnRoomPropertiesUpdate(const wire::Properties& changed) override {
        if (PropertyAs<std::int32_t>(changed, "step") == 1) {
            done_ = true;
            net_->LeaveRoom();
        }
    }

private:
    static ComponentRegistry& Registry() {
        static ComponentRegistry r;
        if (!r.Find<NetworkView>()) RegisterNetComponents(r);
        return r;
    }

    World world_;
    NetClient* net_ = nullptr;
    bool done_ = false;
    std::chrono::steady_clock::time_point nextJoin_{};
};

class VsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<ServerProcess>(EMBERWALK_SERVER_BINARY, folder_.path() / "server",
                                                  std::vector<std::string>{"--stats"});
        ASSERT_FALSE(server_->url().empty()) << "the server did not start";
    }
    void TearDown() override {
        if (server_ && server_->running()) {
            EXPECT_TRUE(server_->Stop(&serverLines_));
        }
        if (HasFailure())
            for (const std::string& line : serverLines_) std::cout << "server: " << line << "\n";
    }

    std::unique_ptr<GameProcess> Player(const std::string& name) {
        return std::make_unique<GameProcess>(EMBERWALK_GAME_BINARY, folder_.path() / name);
    }

    // Both players' runs, lined up so that they meet: the second starts once the first is in line.
    // pollKill runs while both run (to kill one at its moment).
    //
    // Matchmaking's time-out counts frames, and a headless run's frames are not paced: the first
    // player's 600 frames pass in well under a second, and when the second's join misses them (or
    // comes before the first has made its room) both time out and no battle starts. That is no
    // outcome of the battle, so the pair is started again, at most eight times.
    bool RunPair(const std::string& run, GameProcess& first, const std::vector<Json>& firstSteps, GameProcess& second,
                 const std::vector<Json>& secondSteps, const Json& firstSave = nullptr, const Json& secondSave = nullptr,
                 const std::optional<std::filesystem::path>& assets = std::nullopt,
                 const std::function<void()>& poll = {}) {
        for (std::size_t attempt = 0;; ++attempt) {
            // The lag goes in front of the second player's BATTLE.
            std::vector<Json> lagged = secondSteps;
            const Json battle = {{"click", "Canvas/Battle"}};
            const auto at = std::find(lagged.begin(), lagged.end(), battle);
            lagged.insert(at, Json{{"frames", kSecondPlayerLags.at(attempt)}});
            const bool done = RunPairOnce(run, first, firstSteps, second, lagged, firstSave, secondSave, assets, poll);
            if (!done || attempt + 1 == kSecondPlayerLags.size() || !(Missed(first) && Missed(second))) return done;
            std::cout << "the players missed each other in matchmaking; again with a lag of "
                      << kSecondPlayerLags.at(attempt + 1) << " frames\n";
        }
    }
    // The run ended without a battle: it failed, and no battle start was sent.
    static bool Missed(const GameProcess& game) {
        return game.exitStatus() == 1 && Count(game.Report()["analytics"], AnalyticsConst::KEY_034) == 0;
    }
    bool RunPairOnce(const std::string& run, GameProcess& first, const std::vector<Json>& firstSteps,
                     GameProcess& second, const std::vector<Json>& secondSteps, const Json& firstSave,
                     const Json& secondSave, const std::optional<std::filesystem::path>& assets,
                     const std::function<void()>& poll) {
        std::vector<Json> a = kToHome, b = kToHome;
        Append(a, kFirstInLine);
        Append(b, kSecondInLine);
        Append(a, kHomeToLobby);
        Append(b, kHomeToLobby);
        Append(a, firstSteps);
        Append(b, secondSteps);
        if (!first.Start(run, Scenario(a, firstSave), *server_, assets)) return false;
        Doorman doorman(server_->relayPort());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!doorman.Done() && first.Running() && std::chrono::steady_clock::now() < deadline) {
            doorman.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!doorman.Done()) {
            first.Kill();
            return false;
        }
        return second.Start(run, Scenario(b, secondSave), *server_, assets) &&
               WaitAll({&first, &second}, kRunLimit, poll);
    }

    // The relay's traffic, from its --stats lines once the server has stopped: the two connections
    // of the battle carry the most (the others are the line-up's, the doorman's, a missed
    // meeting's). Printed per second of each connection's life, which is mostly the battle's.
    void ExpectBattleTraffic() {
        std::vector<std::string> lines;
        ASSERT_TRUE(server_->Stop(&lines));
        std::vector<Traffic> traffic = TrafficLines(lines);
        ASSERT_GE(traffic.size(), 2u);
        std::sort(traffic.begin(), traffic.end(),
                  [](const Traffic& a, const Traffic& b) { return a.messagesIn > b.messagesIn; });
        for (std::size_t i = 0; i < 2; ++i) {
            const Traffic& t = traffic[i];
            std::cout << "battle connection " << i + 1 << ": " << t.seconds << " s; in " << t.messagesIn << " messages, "
                      << t.bytesIn << " bytes (" << t.messagesIn / t.seconds << "/s, " << t.bytesIn / t.seconds
                      << " B/s); out " << t.messagesOut << " messages, " << t.bytesOut << " bytes ("
                      << t.messagesOut / t.seconds << "/s, " << t.bytesOut / t.seconds << " B/s)\n";
            // Each side streams its walker and is sent the other's.
            EXPECT_GT(t.messagesIn, 10);
            EXPECT_GT(t.messagesOut, 10);
            EXPECT_GT(t.bytesIn, t.messagesIn);
            EXPECT_GT(t.bytesOut, t.messagesOut);
        }
    }

    // A run of one player alone.
    bool RunAlone(const std::string& run, GameProcess& game, const std::vector<Json>& steps, const Json& save = nullptr) {
        return game.Start(run, Scenario(steps, save), *server_) && WaitAll({&game}, kRunLimit);
    }

    // The game's assets with every battle stage's time limit set to seconds.
    std::filesystem::path ShortBattleAssets(double seconds) {
        const auto assets = folder_.path() / "assets";
        std::filesystem::copy(EMBERWALK_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        const auto scene = assets / "scenes" / "VSBattle.json";
        Json doc = Json::parse(ReadAll(scene));
        for (auto& object : doc["objects"])
            if (object.contains("components"))
                for (auto& component : object["components"])
                    if (component["type"] == "VsBattleManager") component["stageTime"] = {seconds, seconds, seconds};
        std::ofstream(scene) << doc.dump();
        return assets;
    }

    TestFolder folder_;
    std::unique_ptr<ServerProcess> server_;
    std::vector<std::string> serverLines_;
};


// Names first (each device's record is made at its name entry), then the battle: both meet in one
// room, open "VSBattle" on the same stage, and the first to tap the fire wall away reaches the
// goal; both see the same winner and save the result; back in the lobby the ranking posts the new
// score, and a later visit to each lobby lists both players, each with the other's score.
TEST_F(VsEndToEndTest, TwoPlayersMeetRaceAndEachRankingShowsTheOthersScore) {
    auto ann = Player("ann"), bob = Player("bob");
    struct Entry {
        GameProcess& game;
        const char* name;
        const char* score;
    };
    for (const Entry& e : {Entry{*ann, "ann", "5"}, Entry{*bob, "bob", "4"}}) {
        std::vector<Json> steps = kToHome;
        Append(steps, kHomeToLobby);
        Append(steps, {Holds("active InputUI == true"), {{"click", "InputUI/Window/NameField"}}, {{"type", e.name}},
                       {{"click", "InputUI/Window/OK"}}, Until("active InputUI == false"),
                       // The ranking panel opens only once the name's record is stored.
                       {{"click", "Canvas/Ranking"}}, Until("active RankingUI == true")});
        ASSERT_TRUE(e.game.Start("name", Scenario(steps, Save(e.score)), *server_));
    }
    ASSERT_TRUE(WaitAll({ann.get(), bob.get()}, kRunLimit));
    for (GameProcess* game : {ann.get(), bob.get()}) {
        ASSERT_EQ(game->exitStatus(), 0) << game->Describe();
        EXPECT_FALSE(Saved(game->Report(), "PID").empty()) << "the name's record was made";
    }

    std::vector<Json> winner = BattleFromLobby(2), loser = BattleFromLobby(2);
    Append(winner, TapsToGoal());
    loser.push_back(Until("versus.state == GameClear"));
    loser.push_back(Holds("versus.resultType == Lose"));
    Append(winner, ResultToLobby("WIN!", "3"));
    Append(loser, ResultToLobby("LOSE...", "0"));
    // The lobby's ranking button posts the own score before it shows the top ten.
    for (auto* steps : {&winner, &loser}) {
        steps->push_back({{"click", "Canvas/Ranking"}});
        steps->push_back(Until("active RankingUI == true"));
    }
    winner.push_back(Quoted("RankingUI/Window/NameContent/Row1/Text", " ann       "));
    winner.push_back(Quoted("RankingUI/Window/ScoreContent/Row1/Text", "8"));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunPair("battle", *ann, winner, *bob, loser));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "both battle runs, from the first start to the last exit: " << seconds << " s\n";
    ASSERT_TRUE(ann->exitStatus() == 0 && bob->exitStatus() == 0) << ann->Describe() << bob->Describe();

    const Json won = ann->Report(), lost = bob->Report();
    const int bonus = ShownLifeBonus(won);
    struct Expected {
        const Json& report;
        const char* score;
        const char* wins;
        int lives;
        const char* jingle;
    };
    for (const Expected& e : {Expected{won, "8", "1", std::min(2 + bonus, 5), "SE_Result_Win"},
                              Expected{lost, "4", "0", 2, "SE_Result_Lose"}}) {
        EXPECT_EQ(Saved(e.report, "SCORE"), e.score);
        EXPECT_EQ(Saved(e.report, "VSENTRY"), "1");
        EXPECT_EQ(Saved(e.report, "VSWIN"), e.wins);
        EXPECT_EQ(Saved(e.report, "VSLIFE"), std::to_string(e.lives)) << "one life spent at the start";
        EXPECT_EQ(Count(e.report["analytics"], AnalyticsConst::KEY_034), 1);
        EXPECT_EQ(Count(e.report["audio"]["heard"]["se"], e.jingle), 1);
    }
    EXPECT_EQ(ShownLifeBonus(lost), 0);

    // Each lobby, opened again, ranks both: ann 8 first, bob 4 second.
    struct Look {
        GameProcess& game;
        const char* rank;
    };
    for (const Look& l : {Look{*ann, "1"}, Look{*bob, "2"}}) {
        std::vector<Json> steps = kToHome;
        Append(steps, kHomeToLobby);
        Append(steps, {{{"click", "Canvas/Ranking"}},
                       Until("active RankingUI == true"),
                       Quoted("RankingUI/Window/NameContent/Row1/Text", " ann       "),
                       Quoted("RankingUI/Window/ScoreContent/Row1/Text", "8"),
                       Quoted("RankingUI/Window/NameContent/Row2/Text", " bob       "),
                       Quoted("RankingUI/Window/ScoreContent/Row2/Text", "4"),
                       Quoted("RankingUI/Window/NameContent/Row3/Text", ""),
                       Quoted("RankingUI/Window/MyRank", l.rank)});
        ASSERT_TRUE(l.game.Start("ranking", Scenario(steps), *server_));
    }
    ASSERT_TRUE(WaitAll({ann.get(), bob.get()}, kRunLimit));
    EXPECT_EQ(ann->exitStatus(), 0) << ann->Describe();
    EXPECT_EQ(bob->exitStatus(), 0) << bob->Describe();

    ExpectBattleTraffic();
}

// Nobody at the goal when the stage time runs out: a draw on both devices, one point each.
TEST_F(VsEndToEndTest, BothTimedOutOnAShortStageIsADrawForBoth) {
    const auto assets = ShortBattleAssets(6);
    auto ann = Player("ann"), bob = Player("bob");
    std::vector<Json> a = BattleFromLobby(2), b = BattleFromLobby(2);
    for (auto* steps : {&a, &b}) {
        steps->push_back(Until("versus.state == TimeOver"));
        steps->push_back(Holds("versus.resultType == Draw"));
        Append(*steps, ResultToLobby("DRAW", "1"));
    }
    Json annSave = Save("5"), bobSave = Save("4");
    annSave["PNAME"] = "ann";
    bobSave["PNAME"] = "bob";
    ASSERT_TRUE(RunPair("draw", *ann, a, *bob, b, annSave, bobSave, assets));
    ASSERT_TRUE(ann->exitStatus() == 0 && bob->exitStatus() == 0) << ann->Describe() << bob->Describe();
    for (const auto& [game, score] : {std::pair{ann.get(), "6"}, std::pair{bob.get(), "5"}}) {
        const Json report = game->Report();
        EXPECT_EQ(Saved(report, "SCORE"), score);
        EXPECT_EQ(Saved(report, "VSENTRY"), "1");
        EXPECT_EQ(Saved(report, "VSWIN"), "0");
        EXPECT_EQ(Saved(report, "VSLIFE"), "2");
        EXPECT_EQ(ShownLifeBonus(report), 0);
    }
    ExpectBattleTraffic();
}

// A player alone in the lobby's matchmaking: the time-out takes the loading panel away, leaves the
// room and disconnects; no life is spent and no battle start is sent.
TEST_F(VsEndToEndTest, APlayerAloneTimesOutAndIsBackInTheLobby) {
    auto cy = Player("cy");
    Json save = Save("2");
    save["PNAME"] = "cy";
    std::vector<Json> steps = kToHome;
    Append(steps, kHomeToLobby);
    Append(steps, {{{"click", "Canvas/Battle"}},
                   Until("active LoadingUI == true", 2),
                   Until("net.inRoom == true"),
                   Holds("net.master == true"),
                   Holds("net.players == 1"),
                   Until("active LoadingUI == false", 1500),
                   Until("net.state == Disconnected"),
                   Holds("scene == VSLobby"),
                   Holds("active Canvas/Battle == true")});
    ASSERT_TRUE(RunAlone("alone", *cy, steps, save));
    ASSERT_EQ(cy->exitStatus(), 0) << cy->Describe();
    const Json report = cy->Report();
    EXPECT_EQ(Saved(report, "VSLIFE"), "3");
    EXPECT_EQ(Count(report["analytics"], AnalyticsConst::KEY_034), 0);
}

// One player's process is killed (kill -9) once its race runs: nothing tells the relay, which
// drops the silent peer after its time-out; the other is then alone in the room, reaches the goal
// and wins, and leaves the room from the result screen.
TEST_F(VsEndToEndTest, APlayerKilledMidRaceLeavesTheOtherToWinAlone) {
    auto ann = Player("ann"), bob = Player("bob");
    std::vector<Json> a = BattleFromLobby(2), b = BattleFromLobby(2);
    // The relay's time-out is 10 s of real time; up to a quarter more before its ping finds the silence.
    a.push_back(Until("net.players == 1", 50'000'000));
    // Its walker may have died meanwhile (it walked on alone): the race goes on after the respawn.
    a.push_back(Until("versus.state == Play", 1000));
    Append(a, TapsToGoal());
    Append(a, ResultToLobby("WIN!", "3"));
    // The file the scenario writes is the moment to kill it.
    b.push_back({{"screenshot", "racing.png"}});
    b.push_back(Until("versus.state == GameClear"));
    Json annSave = Save("5"), bobSave = Save("4");
    annSave["PNAME"] = "ann";
    bobSave["PNAME"] = "bob";
    const auto marker = bob->folder() / "racing.png";
    ASSERT_TRUE(RunPair("killed", *ann, a, *bob, b, annSave, bobSave, std::nullopt, [&] {
        if (std::filesystem::exists(marker)) bob->Kill();
    }));
    if (!bob->killed()) {
        const Json failed = bob->Report()["failed_step"];
        if (!failed.is_null() && failed["reason"].get<std::string>().find("GL") != std::string::npos)
            GTEST_SKIP() << "the moment to kill is a screenshot, and " << failed["reason"].get<std::string>();
    }
    ASSERT_TRUE(bob->killed()) << bob->Describe();
    ASSERT_EQ(ann->exitStatus(), 0) << ann->Describe();
    const Json report = ann->Report();
    EXPECT_EQ(Saved(report, "SCORE"), "8");
    EXPECT_EQ(Saved(report, "VSENTRY"), "1");
    EXPECT_EQ(Saved(report, "VSWIN"), "1");
    EXPECT_EQ(Saved(report, "VSLIFE"), std::to_string(std::min(2 + ShownLifeBonus(report), 5)));
}

}  // namespace
}  // namespace ew::test
