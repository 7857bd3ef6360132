// Escape (a phone's back) closes the topmost panel, else goes one screen back, else asks before
// quitting; a video in front takes the key. Each scenario file states what it expects with its
// `until` steps. The window's focus: Classic stands still while it is away and resumes exactly.
#include <gtest/gtest.h>

#include <string>

#include "app/Scenario.h"
#include "foundation/Serialization.h"
#include "support/ScenarioPlay.h"

#ifndef EMBERWALK_BACK_SCENARIOS
#error "EMBERWALK_BACK_SCENARIOS must name the scenario folder"
#endif

namespace ew {
namespace {

using testing_support::Play;

class BackKeyScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(BackKeyScenario, EachEscapeLandsWhereTheFileExpects) {
    const ScenarioResult r =
        Play(Scenario::Load(std::filesystem::path(EMBERWALK_BACK_SCENARIOS) / GetParam()));
    ASSERT_PASSED(r);
}

INSTANTIATE_TEST_SUITE_P(Files, BackKeyScenario,
                         ::testing::Values(
                             // the home menu asks before quitting; a second Escape closes the question;
                             // the options screen goes back home
                             "home_asks_before_quitting.json",
                             // play goes home; the stage list closes onto the level list, which closes
                             // onto the home menu
                             "lists_and_play_go_back.json",
                             // a rewarded video in front of the clear panel takes the key; after it the
                             // key presses the panel's way on
                             "a_video_takes_the_key.json",
                             // the closet's panel closes, then the closet goes home; the lobby's notice
                             // closes, then the lobby goes home; the lobby runs on without the focus
                             "closet_and_lobby_go_back.json"),
                         [](const ::testing::TestParamInfo<const char*>& file) {
                             std::string name = file.param;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

// A run of the first stage, with the focus lost for ten seconds in the middle of the walk or not.
Scenario Walk(bool awayInTheMiddle) {
    const std::string away = awayInTheMiddle ? R"({"focus": false}, {"seconds": 10}, {"focus": true},)" : "";
    return Scenario::Parse(Json::parse(R"({"scene": "Load", "save": {"TUTORIAL_CLASSIC": "1"}, "steps": [
        {"until": "classic.walker != null", "max_frames": 180}, {"seconds": 1.0}, {"tap": [540, 1500]},
        {"seconds": 0.5},)" + away + R"({"seconds": 3}]})"),
                           "focus.json");
}

TEST(FocusScenario, ClassicStandsStillWhileTheWindowIsAwayAndGoesOnExactlyWhereItWas) {
    const ScenarioResult straight = Play(Walk(false));
    const ScenarioResult paused = Play(Walk(true));
    ASSERT_PASSED(straight);
    ASSERT_PASSED(paused);
    EXPECT_EQ(paused.report["frames"].get<int>(), straight.report["frames"].get<int>() + 600);
    EXPECT_EQ(paused.report["classic"].dump(), straight.report["classic"].dump());
    EXPECT_EQ(paused.report["classic"]["walker"]["isGameOver"], false);
}

}  // namespace
}  // namespace ew
