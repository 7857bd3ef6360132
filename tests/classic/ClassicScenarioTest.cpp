// The Classic mode end to end: each scenario file plays the game headless from its start-up scene
// with scripted taps and clicks, and checks itself with its `until` steps; the tests here check
// what the report says of the save store, the analytics events and the sounds heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "services/AnalyticsConst.h"

#ifndef EMBERWALK_CLASSIC_SCENARIOS
#error "EMBERWALK_CLASSIC_SCENARIOS must name the scenario folder"
#endif

namespace ew {
namespace {

const std::filesystem::path kScenarios = EMBERWALK_CLASSIC_SCENARIOS;

ScenarioResult Play(const Scenario& scenario) {
    Application app(Application::HeadlessOptions(scenario, std::nullopt));
    ScenarioRunner runner(app);
    return runner.Run(scenario);
}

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

// Plays the file on a fresh data folder, then starts the program again on that folder (nothing
// else given) until the walker is placed in the stage it opens.
std::pair<ScenarioResult, ScenarioResult> PlayThenRestart(const std::string& file) {
    std::random_device entropy;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("emberwalk-restart-" + std::to_string(entropy()));
    std::filesystem::create_directories(dataDir);
    Scenario first = Scenario::Load(kScenarios / file);
    first.dataDir = dataDir;
    ScenarioResult played = Play(first);
    Scenario again = Scenario::Parse(Json::parse(R"({"scene": "Load", "steps": [
        {"until": "scene == Classic", "max_frames": 120},
        {"until": "classic.walker != null", "max_frames": 60}]})"),
                                     "restart.json");
    again.dataDir = dataDir;
    ScenarioResult restarted = Play(again);
    std::filesystem::remove_all(dataDir);
    return {std::move(played), std::move(restarted)};
}

#define ASSERT_PASSED(r) ASSERT_TRUE((r).passed) << (r).message << "\n" << (r).report.dump(1)

TEST(ClassicScenario, FirstLaunchPlaysTheTutorialStageAndGoesOnToTheFirstStage) {
    const ScenarioResult r = Play("first_launch_tutorial.json");
    ASSERT_PASSED(r);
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

    // At ten it asks for the closet's scene, which is not part of this build yet.
    const ScenarioResult open = Play("closet_open_reached_10.json");
    ASSERT_PASSED(open);
    EXPECT_FALSE(Heard(open, "se", "SE_Lock"));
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

}  // namespace
}  // namespace ew
