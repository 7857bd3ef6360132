// The versus lobby played through the scenario runner in a headless game, against a started
// emberwalk-server where the network matters: the name check, the ranking panel, lives spent only
// when a battle starts, the rewarded video for lives, and the lobby without a server.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "foundation/SceneNames.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/device/Calendar.h"
#include "platform/net/NetRegistration.h"
#include "platform/net/NetworkView.h"
#include "progression/LifeClock.h"
#include "services/AnalyticsConst.h"
#include "support/ChildProcess.h"
#include "support/TestStoreServer.h"
#include "versus/NetworkManager.h"
#include "versus/VsLobbyManager.h"

#if !defined(EMBERWALK_SERVER_BINARY) || !defined(EMBERWALK_PROJECT_FILE)
#error "EMBERWALK_SERVER_BINARY and EMBERWALK_PROJECT_FILE must be given"
#endif

namespace ew::test {
namespace {

using Json = nlohmann::ordered_json;

// The run's clock without one given: 2026-01-01T00:00:00Z.
constexpr std::int64_t kStartTicks = 739616LL * 86400 * kTicksPerSecond;
// A scene with no objects, registered under the VSBattle name in the game and in the opponent's
// world, so a scenario can reach the battle without loading what a real one holds.
constexpr const char* kBattle = R"({"format": 1, "objects": []})";
// Network waits take real time while headless frames are not paced.
constexpr int kNetFrames = 20'000'000;

// From the launch to the lobby through the home menu's VERSUS button (unlocked at 50 stages).
const std::vector<Json> kToLobby = {
    {{"until", "classic.walker != null"}, {"max_frames", 180}},
    {{"seconds", 1.0}},
    {{"tap", {540, 1500}}},
    {{"click", "Canvas/MainUI/MainUIBottom/Home"}},
    {{"click", "Canvas/ScrollHomeUI2/Versus"}},
    {{"until", "scene == VSLobby"}, {"max_frames", 5}},
    {{"frames", 2}}};

// The default limit suits conditions that wait for a network reply. A step that must happen
// locally passes a small limit instead: with 2, a panel that takes longer than two frames to open
// fails the scenario.
Json Until(const std::string& condition, int maxFrames = kNetFrames) {
    return {{"until", condition}, {"max_frames", maxFrames}};
}
// A check of the moment: the condition must hold now.
Json Holds(const std::string& condition) {
    return Until(condition, 0);
}
// The text is put between the quotes unescaped, so it must not contain a double quote itself.
// Spaces count, which the padded names of the ranking rows rely on.
Json Quoted(const std::string& path, const std::string& text) {
    return Holds("text " + path + " == \"" + text + "\"");
}

// Types a name into the name panel and presses OK.
std::vector<Json> EnterName(const std::string& name) {
    // The double braces matter: a list whose elements are all pairs starting with a string becomes
    // a JSON object, so each step is an object with one key. The click comes first because the
    // typed text goes to the field that has the focus.
    return {{{"click", "InputUI/Window/NameField"}}, {{"type", name}}, {{"click", "InputUI/Window/OK"}}};
}

// The save of a player who can already reach the lobby: REACH_STAGE 50 meets the unlock of the
// VERSUS button, and LAST_GET_DATE is the day the run's clock starts on. Keys in extra win over
// these defaults, and values are strings because Saved() reads them back as strings.
Json Save(Json extra = Json::object()) {
    Json save = {{"TUTORIAL_CLASSIC", "1"}, {"REACH_STAGE", "50"}, {"LAST_GET_DATE", "20260101"}};
    save.update(extra);
    return save;
}

// A missing key and a stored empty string both give "", so a test that expects "" accepts a name
// that was cleared as well as one that was removed. The contains check comes first because
// indexing a const JSON object with an absent key is undefined.
std::string Saved(const ScenarioResult& r, const std::string& key) {
    const auto& save = r.report["save"];
    return save.contains(key) ? save[key].get<std::string>() : std::string();
}

bool Sent(const ScenarioResult& r, const std::string& token) {
    for (const auto& t : r.report["analytics"])
        if (t == token) return true;
    return false;
}

// A macro rather than a function because a fatal gtest assertion returns from the function it
// stands in; here that ends the test itself, with the runner's message and log attached.
#define ASSERT_PASSED(r) ASSERT_TRUE((r).passed) << (r).message << "\n" << (r).report["log"].dump()

// Where a game finds the server: url is the HTTP side, relayPort the UDP port of the relay.
struct Server {
    std::string url;
    std::uint16_t relayPort = 0;
};

// Plays a lobby scenario in a headless game; eachFrame runs after every frame it plays.
ScenarioResult Play(const std::optional<Server>& server, const Json& save, const std::vector<Json>& steps,
                    const std::function<void()>& eachFrame = {}, const Json& extra = Json::object()) {
    // Each call builds a new application from the given save, so two calls against one server act
    // as two devices that share just what the server keeps.
    Json doc = {{"scene", "Load"}, {"save", save}, {"steps", Json::array()}};
    for (const auto& s : kToLobby) doc["steps"].push_back(s);
    for (const auto& s : steps) doc["steps"].push_back(s);
    // Applied last and at the top level, so extra can add a key such as "watch", while a "steps"
    // or "save" in it would replace the one built above.
    doc.update(extra);
    const Scenario scenario = Scenario::Parse(doc, "lobby.json");
    ApplicationOptions options = Application::HeadlessOptions(scenario, std::nullopt);
    // Without a server the options stay as HeadlessOptions made them, which is the case of a lobby
    // with no server set.
    if (server) {
        options.server = server->url;
        options.relayPort = server->relayPort;
    }
    Application app(options);
    // Must come before the run, since the scenario may load the battle by this name.
    app.world().scenes().AddBuiltin(std::string(SceneName::VSBattle), kBattle);
    ScenarioRunner runner(app);
    // An empty std::function is not registered, because calling one throws.
    if (eachFrame) runner.AddFrameWatcher(eachFrame);
    return runner.Run(scenario);
}

// Starts a server of its own for each test, with free ports and a fresh data folder, so a name
// taken in one test is still free in the next.
class VsLobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // HTTP needs a free TCP port and the relay a free UDP port, hence the two socket types.
        const std::uint16_t httpPort = FreePort(SOCK_STREAM);
        server_.relayPort = FreePort(SOCK_DGRAM);
        ASSERT_NE(httpPort, 0);
        ASSERT_NE(server_.relayPort, 0);
        process_ = StartProcess(EMBERWALK_SERVER_BINARY,
                                {"--http-port", std::to_string(httpPort), "--relay-port",
                                 std::to_string(server_.relayPort), "--data-dir", (folder_.path() / "server").string()},
                                {});
        ASSERT_TRUE(process_ && process_->pid > 0);
        // Waits for the server's first line of output, which must contain its HTTP port after a
        // colon. No game is started before the server has reported itself.
        ASSERT_NE(process_->ReadLine().find(":" + std::to_string(httpPort)), std::string::npos);
        server_.url = "http://127.0.0.1:" + std::to_string(httpPort);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, so there may be no process. The
        // pid check matters too: kill with pid 0 signals the test's own process group, and with -1
        // every process it may signal.
        if (!process_ || process_->pid <= 0) return;
        ASSERT_EQ(::kill(process_->pid, SIGTERM), 0);
        // Each test therefore also checks that the server ends with exit code 0 on SIGTERM.
        EXPECT_EQ(process_->Wait(), 0);
    }

    Server server_;

private:
    // Declared before process_ so that it is destroyed after it: the server's data directory lies
    // inside this folder.
    TestFolder folder_;
    std::unique_ptr<Process> process_;
};

TEST_F(VsLobbyTest, AFreeNameIsSavedAndATakenOneShowsTheErrorUntilAFreeOneIsEntered) {
    // The save has no PNAME, so the lobby must open with the name panel up and the name label
    // empty.
    std::vector<Json> first = {Holds("active InputUI == true"), Quoted("Canvas/PlayerName", "")};
    for (const auto& s : EnterName("ann")) first.push_back(s);
    first.push_back(Until("active InputUI == false"));
    first.push_back(Quoted("Canvas/PlayerName", "ann"));
    // The ranking panel opens only once the name's record is stored.
    first.push_back({{"click", "Canvas/Ranking"}});
    first.push_back(Until("active RankingUI == true"));
    const ScenarioResult ann = Play(server_, Save({{"SCORE", "5"}}), first);
    ASSERT_PASSED(ann);
    EXPECT_EQ(Saved(ann, "PNAME"), "ann");
    EXPECT_EQ(Saved(ann, "FIRST_VS"), "1");
    EXPECT_FALSE(Saved(ann, "PID").empty()) << "the name's record was made";
    EXPECT_TRUE(Sent(ann, AnalyticsConst::KEY_033));

    // Another device: "ann" is taken; the panel stays open and "annie" is free.
    std::vector<Json> second = EnterName("ann");
    second.push_back(Until("active InputUI/Window/Taken == true"));
    // Thirty more frames give a late reply the chance to close the panel before the next check
    // says it is still open.
    second.push_back({{"frames", 30}});
    second.push_back(Holds("active InputUI == true"));
    second.push_back({{"snapshot", "taken"}});
    second.push_back({{"click", "InputUI/Window/NameField"}});
    // The field still holds "ann" after the refusal, so typing "ie" makes it "annie".
    second.push_back({{"type", "ie"}});
    second.push_back({{"click", "InputUI/Window/OK"}});
    second.push_back(Until("active InputUI == false"));
    second.push_back(Quoted("Canvas/PlayerName", "annie"));
    const ScenarioResult annie = Play(server_, Save(), second, {}, {{"watch", {"Canvas/PlayerName"}}});
    ASSERT_PASSED(annie);
    // Read from the snapshot taken while the error was showing, not from the end of the run, when
    // the label already says "annie".
    const auto& taken = annie.report["snapshots"][0]["watch"]["Canvas/PlayerName"];
    EXPECT_EQ(taken["components"][1]["fields"]["text"], "") << "a taken name is not shown as the player's";
    EXPECT_EQ(Saved(annie, "PNAME"), "annie");
}

// A device that kept its saved name but lost its installation key can no longer raise that name's
// record: the lobby says so and asks for a new name.
TEST_F(VsLobbyTest, ANameWhoseRecordBelongsToAnotherInstallationIsClearedAndAskedForAgain) {
    // The first run leaves a record for "ann" with score 5 on the server, owned by that run's
    // installation.
    std::vector<Json> made = EnterName("ann");
    made.push_back(Until("active InputUI == false"));
    made.push_back({{"click", "Canvas/Ranking"}});
    made.push_back(Until("active RankingUI == true"));
    ASSERT_PASSED(Play(server_, Save({{"SCORE", "5"}}), made));

    // The save carries the name but no PID, and its score of 8 is above the stored 5, so opening
    // the ranking tries to raise a record this installation does not own. The ranking stays out of
    // reach, and the name panel and the notice must be up at the same moment.
    const ScenarioResult lost = Play(server_, Save({{"PNAME", "ann"}, {"SCORE", "8"}}),
                                     {Quoted("Canvas/PlayerName", "ann"),
                                      Holds("active InputUI == false"),
                                      {{"click", "Canvas/Ranking"}},
                                      Until("active InputUI == true"),
                                      Holds("active NoticeUI == true"),
                                      Quoted("NoticeUI/Window/Message", VsLobbyManager::NAME_LOST_NOTICE),
                                      Quoted("Canvas/PlayerName", "")});
    ASSERT_PASSED(lost);
    EXPECT_EQ(Saved(lost, "PNAME"), "");
}

TEST_F(VsLobbyTest, TheRankingPanelListsTheTopScoresWithTheOwnRowInRedAndTheOwnRank) {
    // Ann's 12 is stored first, then Bob looks with 9, so the expected order is Ann in row 1 and
    // Bob in row 2 with rank 2.
    std::vector<Json> enter = EnterName("ann");
    enter.push_back(Until("active InputUI == false"));
    enter.push_back({{"click", "Canvas/Ranking"}});
    enter.push_back(Until("active RankingUI == true"));
    ASSERT_PASSED(Play(server_, Save({{"SCORE", "12"}}), enter));

    std::vector<Json> look = EnterName("bob");
    look.push_back(Until("active InputUI == false"));
    look.push_back({{"click", "Canvas/Ranking"}});
    look.push_back(Until("active RankingUI == true"));
    // Names are shown with one space in front and filled up with spaces to ten characters: "ann"
    // gets seven behind it.
    look.push_back(Quoted("RankingUI/Window/NameContent/Row1/Text", " ann       "));
    look.push_back(Quoted("RankingUI/Window/ScoreContent/Row1/Text", "12"));
    look.push_back(Quoted("RankingUI/Window/NameContent/Row2/Text", " bob       "));
    look.push_back(Quoted("RankingUI/Window/ScoreContent/Row2/Text", "9"));
    // With two records on the server the third row exists but stays blank.
    look.push_back(Quoted("RankingUI/Window/NameContent/Row3/Text", ""));
    look.push_back(Quoted("RankingUI/Window/MyRank", "2"));
    look.push_back({{"click", "RankingUI/Window/Close"}});
    look.push_back(Holds("active RankingUI == false"));
    const ScenarioResult bob =
        Play(server_, Save({{"SCORE", "9"}}), look, {},
             {{"watch", {"RankingUI/Window/NameContent/Row1/Text", "RankingUI/Window/NameContent/Row2/Text"}}});
    ASSERT_PASSED(bob);
    // Finds the Text component by its type, so its position in the list doesn't matter. Without
    // one the result is null, which fails the comparison below.
    auto color = [&](const char* row) {
        for (const auto& c : bob.report["watch"][std::string("RankingUI/Window/NameContent/") + row + "/Text"]["components"])
            if (c["type"] == "Text") return c["fields"]["color"];
        return Json();
    };
    EXPECT_EQ(color("Row1"), Json::parse(R"([1.0, 1.0, 1.0, 1.0])"));
    EXPECT_EQ(color("Row2"), Json::parse(R"([1.0, 0.0, 0.0, 1.0])")) << "the own row is red";
}

// The other player: a client of this test that makes a room of two, picks its stage and, once
// the game's player is in, loads the battle for both as a master client does.
class Opponent {
public:
    explicit Opponent(const Server& server) : world_(registry()) {
        world_.SetLogSink([](const std::string&) {});
        world_.scenes().AddBuiltin(std::string(SceneName::VSBattle), kBattle);
        // net_ points to the client living in world_, and the port is the relay's, the same one
        // the game is given.
        net_ = &world_.AddSystem<NetClient>(world_, NetClientOptions{.port = server.relayPort, .timeoutMs = 5000});
        // Set before connecting, so the scene that LoadLevel picks is followed by the room.
        net_->SetAutomaticallySyncScene(true);
    }
    // Connects, opens the room and sets its stage, waiting for each reply before the next request,
    // and gives false at the first step that fails. It has to finish before the game presses
    // BATTLE, so that a room with a free place is already there.
    bool Open(const std::string& version) {
        if (!net_->Connect(version)) return false;
        if (!Pump([&] { return net_->IsConnected(); }) || !net_->CreateRoom(2)) return false;
        return Pump([&] { return net_->InRoom(); }) && net_->SetRoomProperties({{"sn", 1}});
    }
    // One frame; the battle loads once the room is full.
    void Frame() {
        world_.Frame(1.0f / 60.0f);
        // The room stays full on later frames, so started_ keeps LoadLevel to a single call.
        if (!started_ && net_->room() && net_->room()->PlayerCount() == 2) {
            started_ = true;
            net_->LoadLevel(SceneName::VSBattle);
        }
        // A short real pause, since replies come in real time and Pump would otherwise spin at
        // full speed.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

private:
    // One registry serves every Opponent and outlives their worlds. The Find check keeps the
    // network components from being registered a second time.
    static ComponentRegistry& registry() {
        static ComponentRegistry r;
        if (!r.Find<NetworkView>()) RegisterNetComponents(r);
        return r;
    }
    // The limit is twenty seconds of real time instead of a frame count, because the wait is for
    // the network. The condition is tested once more at the end, so one met by the very last frame
    // still counts.
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) Frame();
        return done();
    }

    World world_;
    NetClient* net_ = nullptr;
    bool started_ = false;
};

// Derived from the project file's version through the game's own function, so the opponent
// connects under the same version string as the game.
std::string ConnectionVersion() {
    std::ifstream in(EMBERWALK_PROJECT_FILE);
    return NetworkManager::ConnectionVersion(Json::parse(in).at("version").get<std::string>());
}

TEST_F(VsLobbyTest, TheLastLifeIsSpentWhenTheBattleStartsAndWithoutOneTheNoLivesPanelOpens) {
    // VSTIME equal to the start of the run's clock means no time has passed since the stamp at
    // launch, so the life counts below start exactly as saved.
    const std::string now = LifeClock::TicksToStamp(kStartTicks);
    Opponent opponent(server_);
    ASSERT_TRUE(opponent.Open(ConnectionVersion()));
    // The opponent has no thread of its own: it advances one frame after each frame of the game.
    // That is how it notices the second player and loads the battle while the scenario is waiting
    // for it.
    const ScenarioResult battle =
        Play(server_, Save({{"PNAME", "ann"}, {"VSLIFE", "1"}, {"VSTIME", now}}),
             {{{"click", "Canvas/Battle"}}, Until("active LoadingUI == true", 2), Until("scene == VSBattle")},
             [&] { opponent.Frame(); });
    ASSERT_PASSED(battle);
    EXPECT_EQ(Saved(battle, "VSLIFE"), "0");
    EXPECT_TRUE(Sent(battle, AnalyticsConst::KEY_034));

    // With no life left the panel must open within two frames. After 120 more the network is still
    // disconnected, which shows that BATTLE did not start a connection in the background.
    const ScenarioResult none = Play(server_, Save({{"PNAME", "ann"}, {"VSLIFE", "0"}, {"VSTIME", now}}),
                                     {{{"click", "Canvas/Battle"}},
                                      Until("active RewardsUI == true", 2),
                                      Holds("active BackBlackUI == true"),
                                      Holds("active RewardsUI/Video == true"),
                                      Holds("active RewardsUI/BluePotion == true"),
                                      {{"frames", 120}},
                                      Holds("net.state == Disconnected"),
                                      Holds("active LoadingUI == false")});
    ASSERT_PASSED(none);
    EXPECT_EQ(Saved(none, "VSLIFE"), "0");
    EXPECT_FALSE(Sent(none, AnalyticsConst::KEY_034));
}

// A video watched to its end fills the versus lives and closes the panel; a skipped one leaves both.
TEST_F(VsLobbyTest, AFinishedRewardedVideoFillsTheLivesAndASkippedOneChangesNothing) {
    struct Case {
        const char* ads;
        const char* lives;
        bool panelOpen;
    };
    // With "ready" the lives go from 0 to 5 and both the panel and its backdrop close; with "skip"
    // the lives stay 0 and both stay open. Each case plays a new game from the same save.
    for (const Case& c : {Case{"ready", "5", false}, Case{"skip", "0", true}}) {
        SCOPED_TRACE(c.ads);
        const ScenarioResult r =
            Play(server_, Save({{"PNAME", "ann"}, {"VSLIFE", "0"}, {"VSTIME", LifeClock::TicksToStamp(kStartTicks)}}),
                 {{{"ads", c.ads}},
                  {{"click", "Canvas/Battle"}},
                  Until("active RewardsUI == true", 2),
                  {{"click", "RewardsUI/Video"}},
                  Until("ads.showing != null", 5),
                  Until("ads.showing == null"),
                  {{"frames", 2}},
                  Holds(std::string("active RewardsUI == ") + (c.panelOpen ? "true" : "false")),
                  Holds(std::string("active BackBlackUI == ") + (c.panelOpen ? "true" : "false")),
                  Holds("ads.timeScale == 1.0")});
        ASSERT_PASSED(r);
        EXPECT_EQ(Saved(r, "VSLIFE"), c.lives);
        // The event goes with the reward: sent in the case that closes the panel, absent in the
        // skipped one.
        EXPECT_EQ(Sent(r, AnalyticsConst::KEY_032), !c.panelOpen);
    }
}

// No server set, and one set that does not answer: the lobby says so, pressing BATTLE says it again
// and spends nothing, and the way home works.
TEST(VsLobbyOffline, WithoutAnAnsweringServerTheLobbySaysSoAndLeadsHome) {
    // Nothing listens on the discard port of this machine: a connection there is refused.
    for (const std::optional<Server>& server :
         {std::optional<Server>(), std::optional<Server>(Server{"http://127.0.0.1:9", 9})}) {
        // Both cases must show the same notice, so the trace tells which one failed.
        SCOPED_TRACE(server ? server->url : "no server");
        const ScenarioResult r =
            Play(server, Save({{"PNAME", "ann"}, {"VSLIFE", "3"}, {"VSTIME", LifeClock::TicksToStamp(kStartTicks)}}),
                 {Until("active NoticeUI == true"),
                  Until("audio.bgm == BGM_VS_Lobby", 600),
                  Quoted("NoticeUI/Window/Message", VsLobbyManager::NO_SERVER_NOTICE),
                  {{"click", "NoticeUI/Window/OK"}},
                  Holds("active NoticeUI == false"),
                  {{"click", "Canvas/Battle"}},
                  Holds("active NoticeUI == true"),
                  Holds("active LoadingUI == false"),
                  Holds("active RewardsUI == false"),
                  {{"click", "NoticeUI/Window/OK"}},
                  {{"click", "Canvas/TopBar/Back"}},
                  Until("scene == Classic", 600)});  // the home scene loads its assets in real time
        ASSERT_PASSED(r);
        // BATTLE was pressed once without a connection, and the three lives from the save are
        // still there.
        EXPECT_EQ(Saved(r, "VSLIFE"), "3");
    }
}

}  // namespace
}  // namespace ew::test
