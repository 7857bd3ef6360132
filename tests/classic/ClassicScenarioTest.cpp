// The Classic mode end to end: each scenario file plays the game headless from its start-up scene
// with scripted taps and clicks, and checks itself with its `until` steps; the tests here check
// what the report says of the save store, the analytics events and the sounds heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "assets/TempAssetFolder.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/World.h"
#include "services/AnalyticsConst.h"
#include "services/AnalyticsManager.h"
#include "support/ScenarioPlay.h"

#ifndef EMBERWALK_CLASSIC_SCENARIOS
#error "EMBERWALK_CLASSIC_SCENARIOS must name the scenario folder"
#endif

namespace ew {
namespace {

const std::filesystem::path kScenarios = EMBERWALK_CLASSIC_SCENARIOS;

using testing_support::Play;

ScenarioResult Play(const std::string& file) {
    return Play(Scenario::Load(kScenarios / file));
}

std::string Saved(const ScenarioResult& r, const std::string& key) {
    const auto& save = r.report["save"];
    return save.contains(key) ? save[key].get<std::string>() : "(absent)";
}

bool Heard(const ScenarioResult& r, const std::string& channel, const std::string& clip) {
    const auto& list = r.report["audio"]["heard"][channel];
    return std::find(list.begin(), list.end(), clip) != list.end();
}

bool Sent(const ScenarioResult& r, const std::string& token) {
    const auto& list = r.report["analytics"];
    return std::find(list.begin(), list.end(), token) != list.end();
}

// A start of the program that goes on until the walker is placed in the stage it opens.
Scenario Launch() {
    return Scenario::Parse(Json::parse(R"({"scene": "Load", "steps": [
        {"until": "scene == Classic", "max_frames": 120},
        {"until": "classic.walker != null", "max_frames": 60}]})"),
                           "launch.json");
}

// Plays the file on a fresh data folder, then starts the program again on that folder: with the
// second file's steps, else (nothing else given) until the walker is placed in the stage it opens.
std::pair<ScenarioResult, ScenarioResult> PlayThenRestart(const std::string& file,
                                                          const std::string& then = "") {
    std::random_device entropy;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("emberwalk-restart-" + std::to_string(entropy()));
    std::filesystem::create_directories(dataDir);
    Scenario first = Scenario::Load(kScenarios / file);
    first.dataDir = dataDir;
    ScenarioResult played = Play(first);
    Scenario again = then.empty() ? Launch() : Scenario::Load(kScenarios / then);
    again.dataDir = dataDir;
    ScenarioResult restarted = Play(again);
    std::filesystem::remove_all(dataDir);
    return {std::move(played), std::move(restarted)};
}

// The game's assets with a stage list in which stages 20 and 21 (indexes 19 and 20) are built from
// the first template and stage 22 from the second, so that building another stage's template
// shows (in the game's own list they all share the placeholder).
void WriteAssetsWithDistinctStages(const testing_support::TempAssetFolder& folder) {
    const std::filesystem::path root = folder.Path("");
    std::filesystem::copy(Application::DefaultAssetsDir(), root, std::filesystem::copy_options::recursive);
    const std::filesystem::path scene = root / "scenes" / "Load.json";
    Json doc = Json::parse(std::ifstream(scene));
    bool found = false;
    auto walk = [&found](auto& self, Json& object) -> void {
        for (Json& component : object["components"]) {
            if (component["type"] != "Load") continue;
            Json& refs = component["_stageReference"];
            refs[19] = refs[20] = "Stage/Template/001";
            refs[21] = "Stage/Template/002";
            found = true;
        }
        if (object.contains("children"))
            for (Json& child : object["children"]) self(self, child);
    };
    for (Json& object : doc["objects"]) walk(walk, object);
    ASSERT_TRUE(found) << "no Load component in " << scene;
    std::ofstream(scene) << doc.dump();
}

std::vector<std::string> SentList(const ScenarioResult& r) {
    return r.report["analytics"].get<std::vector<std::string>>();
}

// The first start's event, then the pair of each step change of the guided tutorial.
const std::vector<std::string> kTutorialEvents{
    AnalyticsConst::KEY_001, AnalyticsConst::KEY_100, AnalyticsConst::KEY_107, AnalyticsConst::KEY_102,
    AnalyticsConst::KEY_109, AnalyticsConst::KEY_103, AnalyticsConst::KEY_110, AnalyticsConst::KEY_105,
    AnalyticsConst::KEY_112, AnalyticsConst::KEY_106, AnalyticsConst::KEY_113};

TEST(ClassicScenario, FirstLaunchPlaysTheTutorialStageAndGoesOnToTheFirstStage) {
    // Every step in turn: a press, the crate before the spikes, the death and restart, the crate
    // before the goal, the clear with the tutorial's own panel (no coin panel), its next button.
    const ScenarioResult r = Play("first_launch_tutorial.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(SentList(r), kTutorialEvents);
    EXPECT_EQ(Saved(r, "TUTORIAL_CLASSIC"), "1");
    EXPECT_EQ(Saved(r, "TUTORIAL_CLASSIC_CLEAR_DAY"), "20261223");
    // The tutorial pays nothing and is not a stage of the count: the first real stage is next.
    EXPECT_EQ(Saved(r, "STAGE"), "0");
    EXPECT_EQ(Saved(r, "REACH_STAGE"), "(absent)");
    EXPECT_EQ(Saved(r, "COIN"), "0");
    EXPECT_EQ(r.report["classic"]["stageNo"], 0);
    EXPECT_TRUE(Sent(r, AnalyticsConst::KEY_001));
    EXPECT_TRUE(Heard(r, "se", "SE_TapFire"));
    EXPECT_TRUE(Heard(r, "music", "BGM_Beginner"));
    EXPECT_TRUE(r.report["log"].empty()) << r.report["log"].dump();
}

TEST(ClassicScenario, TutorialTapsSetFireOnlyWhenTheStepAllowsAndTheWalkerWaits) {
    // Step0: the pointers pop in 0.5 s and 2 s after the panel; a press on the crate only moves
    // on (the crate stands 1.5 s later). Step1: a tap on the instruction panel neither moves on
    // nor sets fire; the walker is held all along.
    const ScenarioResult r = Play("tutorial_taps.json");
    ASSERT_PASSED(r);
    const std::vector<std::string> stepOne(kTutorialEvents.begin(), kTutorialEvents.begin() + 3);
    EXPECT_EQ(SentList(r), stepOne);
    EXPECT_FALSE(Heard(r, "se", "SE_TapFire"));
    const auto& walker = r.report["classic"]["walker"];
    EXPECT_NEAR(walker["position"][0].get<double>(), 0.0, 1e-3) << walker.dump();  // the spawn marker's x
}

TEST(ClassicScenario, ADeathAfterTheGuidedTapTellsThePlayerAgainWhatToTap) {
    // The crate before the spikes tapped again in Step3: the walker dies in Step4, the restarted
    // stage waits in Step3 with its panel, and the crate before the goal then clears it. The
    // retried step change is reported again; the step back is not.
    const ScenarioResult r = Play("tutorial_retry_after_wrong_crate.json");
    ASSERT_PASSED(r);
    std::vector<std::string> expected = kTutorialEvents;
    expected.insert(expected.begin() + 9, {AnalyticsConst::KEY_105, AnalyticsConst::KEY_112});
    EXPECT_EQ(SentList(r), expected);
}

TEST(ClassicScenario, ASecondLaunchAfterTheTutorialsClearPlaysTheFirstStageUnguided) {
    const auto [cleared, next] = PlayThenRestart("first_launch_tutorial.json", "tutorial_second_launch.json");
    ASSERT_PASSED(cleared);
    ASSERT_PASSED(next);
    EXPECT_EQ(next.report["classic"]["stageNo"], 0);
    EXPECT_EQ(SentList(next), std::vector<std::string>{});  // no tutorial step, no first start
    EXPECT_TRUE(Heard(next, "se", "SE_TapFire"));
}

TEST(ClassicScenario, ANormalStartOpensTheFurthestStageReachedAndStoresIt) {
    const ScenarioResult r = Play("resume_reached_stage.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "STAGE"), "37");  // was 12 from replays in the stage list
    EXPECT_EQ(Saved(r, "REACH_STAGE"), "37");
    EXPECT_TRUE(Heard(r, "music", "BGM_Easy"));
}

TEST(ClassicScenario, ADeathFadesOutIgnoresTapsAndRestartsTheStageTwoSecondsLater) {
    const ScenarioResult r = Play("death_restart.json");
    ASSERT_PASSED(r);
    EXPECT_TRUE(Heard(r, "se", "SE_Die"));
    EXPECT_EQ(Saved(r, "STAGE"), "2");
    EXPECT_EQ(r.report["classic"]["state"], "Play");
}

TEST(ClassicScenario, AFirstClearOfStageOnePaysTheFirstClearBonusAndMovesOn) {
    const ScenarioResult r = Play("first_clear_stage_one.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "STAGE"), "1");
    EXPECT_EQ(Saved(r, "REACH_STAGE"), "1");
    EXPECT_EQ(Saved(r, "COIN"), "25");  // rate 1 x 5 coins x first-clear bonus 5
    EXPECT_EQ(Saved(r, "TOTAL_COIN"), "25");
    EXPECT_EQ(Saved(r, "CLEAR_COUNT"), "1");
    EXPECT_TRUE(Sent(r, AnalyticsConst::KEY_057));
    EXPECT_TRUE(Heard(r, "voice", "clear_1") || Heard(r, "voice", "clear_2") || Heard(r, "voice", "clear_3"));
}

TEST(ClassicScenario, ClearingTheLastStageLeadsHomeAndTheNextStartOpensTheFirstStage) {
    const auto [r, next] = PlayThenRestart("last_stage_clear.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "STAGE"), "0");  // all clear: the stage to resume is the first again
    EXPECT_EQ(Saved(r, "REACH_STAGE"), "100");
    ASSERT_PASSED(next);
    EXPECT_EQ(next.report["classic"]["stageNo"], 0);
}

TEST(ClassicScenario, TapsFlameOnlyWhereTheyHitAndBurnOnlyTaggedBlocks) {
    // The sky: nothing hit, no sound. A wall: flame and sound, the wall stays. A fire block: gone
    // one second after its tap (the scenario checks the objects).
    const ScenarioResult r = Play("tap_targets.json");
    ASSERT_PASSED(r);
    const auto& se = r.report["audio"]["heard"]["se"];
    EXPECT_EQ(std::count(se.begin(), se.end(), "SE_TapFire"), 2) << se.dump();  // the wall and the block
}

TEST(ClassicScenario, LevelListFollowsTheReachedStage) {
    // Reached 45: Hard is locked, Easy (fully cleared) opens its list 021-040, Normal resumes at 45.
    const ScenarioResult r = Play("level_list_reached_45.json");
    ASSERT_PASSED(r);
    EXPECT_TRUE(Heard(r, "se", "SE_Lock"));
    EXPECT_TRUE(Heard(r, "music", "BGM_Home"));
    EXPECT_EQ(Saved(r, "STAGE"), "45");
}

TEST(ClassicScenario, TheClosetButtonIsLockedBelowTenReachedStages) {
    const ScenarioResult locked = Play("closet_locked_reached_9.json");
    ASSERT_PASSED(locked);
    EXPECT_TRUE(Heard(locked, "se", "SE_Lock"));
    EXPECT_EQ(locked.report["scene"], "Classic");

    // At ten it opens the closet.
    const ScenarioResult open = Play("closet_open_reached_10.json");
    ASSERT_PASSED(open);
    EXPECT_FALSE(Heard(open, "se", "SE_Lock"));
    EXPECT_EQ(open.report["scene"], "Cloak");
}

TEST(ClassicScenario, OptionsChangedFromAStageAreAppliedSavedAndLeadBackToTheStage) {
    const ScenarioResult r = Play("options_round_trip.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "BGM_VOLUME"), "5");
    EXPECT_EQ(Saved(r, "SE_VOLUME"), "5");
    EXPECT_TRUE(Heard(r, "se", "SE_CloseAndReturn"));
}

// Two lifetimes of the program in one process, one after the other: the second starts from the
// class-wide state of a launch, not from what the first left (a stage picked from the list, the
// shown level, the scene record, the managers' instances), so both play and report alike.
TEST(ClassicScenario, ASecondRunInTheSameProcessPlaysLikeTheFirst) {
    const Scenario scenario = Scenario::Load(kScenarios / "stage_picked_from_list.json");
    const ScenarioResult first = Play(scenario);
    ASSERT_PASSED(first);
    const ScenarioResult second = Play(scenario);
    ASSERT_PASSED(second);
    EXPECT_EQ(first.report, second.report);
}

TEST(ClassicScenario, ProgressSurvivesARestartOfTheProgram) {
    const auto [cleared, resumed] = PlayThenRestart("first_clear_stage_one.json");
    ASSERT_PASSED(cleared);
    ASSERT_PASSED(resumed);
    EXPECT_EQ(resumed.report["classic"]["stageNo"], 1);
    EXPECT_EQ(Saved(resumed, "COIN"), "25");
}

TEST(ClassicScenario, QuittingWhileTheClearBannerShowsKeepsTheWholeAward) {
    // The program ends before the clear panel (1.5 s): stage, reached count, coins and counters
    // were stored together at the clear.
    const auto [r, next] = PlayThenRestart("quit_during_clear.json");
    ASSERT_PASSED(r);
    ASSERT_PASSED(next);
    EXPECT_EQ(next.report["classic"]["stageNo"], 1);
    EXPECT_EQ(Saved(next, "REACH_STAGE"), "1");
    EXPECT_EQ(Saved(next, "COIN"), "25");
    EXPECT_EQ(Saved(next, "TOTAL_COIN"), "25");
    EXPECT_EQ(Saved(next, "CLEAR_COUNT"), "1");
    EXPECT_EQ(next.report["audio"]["bgm"], "BGM_Beginner");
}

TEST(ClassicScenario, QuittingRightAfterTheLastStagesClearOpensTheFirstStageNextTime) {
    const auto [r, next] = PlayThenRestart("quit_during_last_clear.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "STAGE"), "0");
    ASSERT_PASSED(next);
    EXPECT_EQ(next.report["classic"]["stageNo"], 0);
    EXPECT_EQ(Saved(next, "REACH_STAGE"), "100");
    EXPECT_EQ(Saved(next, "COIN"), "625");  // rate 25 x 5 coins x first-clear bonus 5
    EXPECT_TRUE(next.report["log"].empty()) << next.report["log"].dump();
}

TEST(ClassicScenario, SavedProgressOutsideItsRangeOpensAPlayableStageAndSaysSo) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> save;
        std::string key;       // the key set right again, named by the one log line
        std::string restored;  // its value afterwards
        int stageNo;
    };
    const std::vector<Case> cases{
        {{{"REACH_STAGE", "100"}, {"STAGE", "100"}}, "STAGE", "0", 0},  // left by the last stage's clear
        {{{"REACH_STAGE", "100"}, {"STAGE", "-3"}}, "STAGE", "0", 0},
        {{{"REACH_STAGE", "-4"}}, "REACH_STAGE", "0", 0},
        {{{"REACH_STAGE", "2"}, {"CLOAK", "36"}}, "CLOAK", "0", 2},  // one past the 36 characters
        {{{"REACH_STAGE", "2"}, {"CLOAK", "-1"}}, "CLOAK", "0", 2},
    };
    for (const Case& c : cases) {
        Scenario launch = Launch();
        launch.save = c.save;
        launch.save.emplace_back("TUTORIAL_CLASSIC", "1");
        const ScenarioResult r = Play(launch);
        const std::string where = c.key + " from " + Json(c.save).dump();
        ASSERT_PASSED(r) << where;
        EXPECT_EQ(r.report["classic"]["stageNo"], c.stageNo) << where;
        EXPECT_EQ(Saved(r, c.key), c.restored) << where;
        const auto& log = r.report["log"];
        ASSERT_EQ(log.size(), 1u) << where << ": " << log.dump();
        EXPECT_NE(log[0].get<std::string>().find(c.key), std::string::npos) << log.dump();
        EXPECT_TRUE(Heard(r, "music", "BGM_Beginner")) << where;
    }
}

TEST(ClassicScenario, NormalPlayAfterPlayingOnFromTheStageListBuildsTheStageShown) {
    // Stage 20 picked from the list, cleared, and the next one too: the reached count is now 21.
    // Opening normal play again then builds stage 22 (shown " LEVEL 22"), not the stage the launch
    // had loaded (stage 21). The scenario checks the templates by their roots.
    const testing_support::TempAssetFolder assets;
    WriteAssetsWithDistinctStages(assets);
    const ScenarioResult r = Play(Scenario::Load(kScenarios / "stage_list_play_on.json"), assets.Path(""));
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "REACH_STAGE"), "21");
    EXPECT_EQ(Saved(r, "STAGE"), "21");
}

TEST(ClassicScenario, AfterTheTutorialsClearTheCoinTextShowsTheBalance) {
    // The crate before the goal is tapped first: the walker clears in Step2, the tutorial ends
    // there and its last panel (not the coin panel) leads on, without the events of the steps
    // never reached.
    const ScenarioResult r = Play("tutorial_clear_keeps_coins.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "COIN"), "40");  // the tutorial pays nothing
    const std::vector<std::string> stepTwo(kTutorialEvents.begin(), kTutorialEvents.begin() + 5);
    EXPECT_EQ(SentList(r), stepTwo);
}

// --- ads and the clear results ---------------------------------------------------------------

long Times(const OrderedJson& list, const std::string& item) {
    return std::count(list.begin(), list.end(), item);
}

TEST(ClassicScenario, AnInterstitialFollowsTheClearOncePastStageFiftyAndThenEveryFifthClear) {
    // Twelve clears counted, the reached count going from 50 to 51: the video is due at once, the
    // game stands still and silent while it plays, and the counter starts again.
    const ScenarioResult past = Play("interstitial_past_stage_fifty.json");
    ASSERT_PASSED(past);
    EXPECT_EQ(Times(past.report["analytics"], AnalyticsConst::KEY_075), 1);
    EXPECT_EQ(Times(past.report["analytics"], AnalyticsConst::KEY_076), 1);
    EXPECT_FALSE(Sent(past, AnalyticsConst::KEY_030));  // an interstitial pays no reward
    EXPECT_EQ(Saved(past, "CLEAR_COUNT"), "1");
    EXPECT_EQ(Saved(past, "COIN"), "750");  // two first clears at rate 15: 375 each

    // Going from 49 to 50 is not past the line, whatever the count.
    const ScenarioResult at = Play("no_interstitial_into_stage_fifty.json");
    ASSERT_PASSED(at);
    EXPECT_FALSE(Sent(at, AnalyticsConst::KEY_075));
    EXPECT_EQ(Saved(at, "CLEAR_COUNT"), "13");
}

TEST(ClassicScenario, ASkippedOrFailedInterstitialLetsPlayGoOnWithANotice) {
    for (const char* file : {"interstitial_skipped.json", "interstitial_failed.json"}) {
        const ScenarioResult r = Play(file);
        ASSERT_PASSED(r) << file;
        EXPECT_TRUE(Sent(r, AnalyticsConst::KEY_075)) << file;
        EXPECT_FALSE(Sent(r, AnalyticsConst::KEY_076)) << file;
        EXPECT_EQ(r.report["ads"]["timeScale"], 1.0) << file;
    }
}

TEST(ClassicScenario, TheCoinVideoDoublesTheClearsCoinsOnce) {
    Scenario scenario = Scenario::Load(kScenarios / "coin_video_paid_once.json");
    Application app(Application::HeadlessOptions(scenario, std::nullopt));
    ScenarioRunner runner(app);
    const ScenarioResult r = runner.Run(scenario);
    ASSERT_PASSED(r);
    EXPECT_EQ(Saved(r, "COIN"), "50");
    EXPECT_EQ(Saved(r, "TOTAL_COIN"), "50");
    EXPECT_EQ(Times(r.report["analytics"], AnalyticsConst::KEY_053), 1);
    EXPECT_EQ(Times(r.report["analytics"], AnalyticsConst::KEY_030), 1);

    // The same clear once more, stopped on its panel after the doubling: a second finished
    // rewarded video pays nothing.
    Scenario again = Scenario::Load(kScenarios / "coin_video_paid_once.json");
    const auto next = std::find_if(again.steps.begin(), again.steps.end(), [](const ScenarioStep& s) {
        const auto* click = std::get_if<step::Click>(&s);
        return click && click->path == "Canvas/ClearUI/NextStage";
    });
    ASSERT_NE(next, again.steps.end());
    again.steps.erase(next, again.steps.end());
    Application replay(Application::HeadlessOptions(again, std::nullopt));
    ScenarioRunner replayRunner(replay);
    ASSERT_PASSED(replayRunner.Run(again));
    auto* network = replay.world().GetSystem<TestAdNetwork>();
    ASSERT_NE(network, nullptr);
    network->Show("rewardedVideo");
    for (int frame = 0; frame < 400 && !network->showing().empty(); ++frame) replay.HeadlessFrame();
    ASSERT_TRUE(network->showing().empty());
    EXPECT_EQ(SaveData::Of(replay.world()).GetInt(SaveConst::KEY_COIN, 0), 50);
    const auto& sent = replay.world().GetSystem<AnalyticsManager>()->Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), AnalyticsConst::KEY_030), 1);
}

TEST(ClassicScenario, ASkippedOrFailedCoinVideoPaysNothingAndPlayGoesOn) {
    // Skipped: the panel stays, with its offer; failed: back to the home menu.
    for (const char* file : {"coin_video_skipped.json", "coin_video_failed.json"}) {
        const ScenarioResult r = Play(file);
        ASSERT_PASSED(r) << file;
        EXPECT_EQ(Saved(r, "COIN"), "25") << file;
        EXPECT_FALSE(Sent(r, AnalyticsConst::KEY_030)) << file;
    }
}

TEST(ClassicScenario, AnUnlockIsAnnouncedOnceAndNotAgainAtTheNextClearOrLaunch) {
    std::random_device entropy;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("emberwalk-unlock-" + std::to_string(entropy()));
    std::filesystem::create_directories(dataDir);
    Scenario first = Scenario::Load(kScenarios / "unlock_announced_once.json");
    first.dataDir = dataDir;
    const ScenarioResult played = Play(first);
    Scenario again = Launch();
    again.dataDir = dataDir;
    again.steps.push_back(step::Frames{120});
    again.steps.push_back(step::Until{"active Canvas/CharacterUnlockUI == false", 0});
    const ScenarioResult launched = Play(again);
    std::filesystem::remove_all(dataDir);

    ASSERT_PASSED(played);
    EXPECT_EQ(Times(played.report["audio"]["heard"]["se"], "SE_Unlock"), 1);
    const Json characters = Json::parse(Saved(played, "CHARACTER"));
    EXPECT_TRUE(characters["target"][1]["_unlockState"].get<bool>());  // Logan, at 10 stages
    ASSERT_PASSED(launched);
    EXPECT_FALSE(Heard(launched, "se", "SE_Unlock"));
}

}  // namespace
}  // namespace ew
