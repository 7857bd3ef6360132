// The scenario runner's stop condition and its step-by-step play, which the stage tool builds on:
// a run ends on the frame the condition holds, in the middle of any step, as a pass with nothing
// after it played; and a run played step by step reports what Run reports.
#include <gtest/gtest.h>

#include <string>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "platform/core/World.h"

namespace ew {
namespace {

Scenario EmptySceneWith(const std::string& steps) {
    return Scenario::Parse(OrderedJson::parse(R"({"scene": "Empty", "steps": )" + steps + "}"), "stop.json");
}

struct StopCase {
    const char* name;
    const char* steps;
    long long stopAtFrame;
    long long framesPlayed;
};

class StopConditionTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopConditionTest, EndsTheRunOnTheFrameItHoldsAsAPass) {
    const StopCase& c = GetParam();
    const Scenario scenario = EmptySceneWith(c.steps);
    Application app(Application::HeadlessOptions(scenario, std::nullopt));
    ScenarioRunner runner(app);
    runner.SetStopCondition([&app, &c] { return static_cast<long long>(app.world().time().frameCount()) >= c.stopAtFrame; });
    const ScenarioResult r = runner.Run(scenario);
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.report["failed_step"].is_null());
    EXPECT_EQ(r.report["frames"], c.framesPlayed);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StopConditionTest,
    ::testing::Values(
        // Within a frames step; the steps after it are not played.
        StopCase{"InAFramesStep", R"([{"frames": 10}, {"frames": 10}, {"seconds": 1}])", 14, 14},
        // On a tap's pointer-down frame: its second frame is not played.
        StopCase{"OnATapsFirstFrame", R"([{"frames": 10}, {"tap": [5, 5]}, {"frames": 10}])", 11, 11},
        // Before an until step runs out: no failure, as the run stopped first.
        StopCase{"BeforeAnUntilFails", R"([{"until": "scene == Classic", "max_frames": 50}])", 20, 20}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

TEST(StopConditionTest, WithoutOneEveryStepPlays) {
    const Scenario scenario = EmptySceneWith(R"([{"frames": 10}, {"tap": [5, 5]}])");
    Application app(Application::HeadlessOptions(scenario, std::nullopt));
    ScenarioRunner runner(app);
    const ScenarioResult r = runner.Run(scenario);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.report["frames"], 12);
}

TEST(StepByStepTest, ReportsWhatRunReports) {
    const Scenario scenario = EmptySceneWith(
        R"([{"frames": 3}, {"snapshot": "after three"}, {"seconds": 0.25}, {"until": "scene == Nope", "max_frames": 4},
            {"frames": 7}])");
    auto play = [&scenario](bool stepwise) {
        Application app(Application::HeadlessOptions(scenario, std::nullopt));
        ScenarioRunner runner(app);
        if (!stepwise) return runner.Run(scenario);
        runner.Begin(scenario);
        for (std::size_t i = 0; i < scenario.steps.size(); ++i)
            if (!runner.PlayStep(i, scenario.steps[i])) break;
        return runner.End();
    };
    const ScenarioResult whole = play(false);
    const ScenarioResult stepwise = play(true);
    ASSERT_FALSE(whole.passed);  // the until step fails, and the last step is not played
    EXPECT_EQ(whole.report["failed_step"]["index"], 3);
    EXPECT_EQ(whole.report["frames"], 3 + 15 + 4);
    EXPECT_EQ(stepwise.message, whole.message);
    EXPECT_EQ(stepwise.report.dump(), whole.report.dump());
}

}  // namespace
}  // namespace ew
