// The sandbox stages Ropes and Springs played headless through the scenario runner: a tap that
// starts play does not cut, one cut across both arms of a slack rope tears both and drops the bomb
// it holds, a tap after the clear cuts nothing, a rope carried by a moving body; springs, extra
// gravity, stoppers and a sleeping body; runs that repeat; rope data refused when the stage loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "assets/TempAssetFolder.h"
#include "support/StageAssets.h"
#include "support/ScenarioPlay.h"

#ifndef EMBERWALK_ROPES_SCENARIOS
#error "EMBERWALK_ROPES_SCENARIOS must name the scenario folder"
#endif

namespace ew {
namespace {

const std::filesystem::path kScenarios = EMBERWALK_ROPES_SCENARIOS;

using testing_support::Play;

ScenarioResult Play(const std::string& file) {
    return Play(Scenario::Load(kScenarios / file));
}

const OrderedJson& Watched(const ScenarioResult& r, const std::string& label, const std::string& path) {
    for (const auto& s : r.report["snapshots"])
        if (s["label"] == label) return s["watch"][path];
    ADD_FAILURE() << "no snapshot '" << label << "'";
    static const OrderedJson none;
    return none;
}

bool Present(const ScenarioResult& r, const std::string& label, const std::string& path) {
    return !Watched(r, label, path).contains("missing");
}

float Y(const ScenarioResult& r, const std::string& label, const std::string& path) {
    return Watched(r, label, path)["position"][1].get<float>();
}

bool Kinematic(const ScenarioResult& r, const std::string& label, const std::string& path) {
    for (const auto& c : Watched(r, label, path)["components"])
        if (c["type"] == "Rigidbody") return c["fields"]["isKinematic"].get<bool>();
    ADD_FAILURE() << path << " has no Rigidbody";
    return false;
}

int TimesHeard(const ScenarioResult& r, const std::string& clip) {
    const auto& se = r.report["audio"]["heard"]["se"];
    return static_cast<int>(std::count(se.begin(), se.end(), clip));
}

// The slack rope is drawn in one band per run of segments not torn: "RopeLine 2" shows the third.
TEST(RopesSandbox, OneCutTearsBothArmsAndOnlyInPlay) {
    const ScenarioResult r = Play("ropes_solved.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(r.report["classic"]["state"], "GameClear");
    // The start tap lies on both arms, but the stage was not in Play yet.
    EXPECT_FALSE(Present(r, "start tap", "RopeU/RopeLine 1"));
    EXPECT_NEAR(Y(r, "start tap", "BombVer2"), 1.78f, 0.05f) << "the bomb hangs on the rope";
    // The same tap in Play: two segments torn, three runs left, the bomb falls.
    EXPECT_TRUE(Present(r, "cut", "RopeU/RopeLine 2"));
    EXPECT_FALSE(Present(r, "cut", "RopeU/RopeLine 3"));
    EXPECT_FALSE(Present(r, "landed", "BombVer2"));
    EXPECT_FALSE(Present(r, "landed", "Crate")) << "the bomb burst on the crate that blocked the way";
    // After the clear a tap across the piece still hanging from the left hook cuts nothing.
    EXPECT_FALSE(Present(r, "clear tap", "RopeU/RopeLine 3"));
    EXPECT_EQ(TimesHeard(r, "SE_Break"), 1) << "one cut, one sound";
    EXPECT_EQ(TimesHeard(r, "SE_Explosion"), 1);
    EXPECT_TRUE(r.report["log"].empty()) << r.report["log"].dump();
}

TEST(RopesSandbox, AMovingBodyCarriesARopeThatHoldsAWeight) {
    const ScenarioResult r = Play("ropes_solved.json");
    ASSERT_PASSED(r);
    for (const char* label : {"start tap", "landed", "clear tap"}) {
        const auto& weight = Watched(r, label, "Weight")["position"];
        const auto& carrier = Watched(r, label, "Carrier")["position"];
        EXPECT_GT(weight[1].get<float>(), 0.5f) << label << ": held above the floor (y -1)";
        EXPECT_NEAR(weight[0].get<float>(), carrier[0].get<float>(), 1.2f) << label << ": it hangs below the carrier";
    }
    const float from = Watched(r, "start tap", "Weight")["position"][0].get<float>();
    const float to = Watched(r, "landed", "Weight")["position"][0].get<float>();
    EXPECT_GT(from - to, 1.5f) << "it went along as the carrier shuttled back";
}

TEST(SpringsSandbox, SpringsGravityStoppersAndASleepingBody) {
    const ScenarioResult r = Play("springs_solved.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(r.report["classic"]["state"], "GameClear") << "the walker crossed the stopper and kept going";
    EXPECT_GT(r.report["classic"]["walker"]["position"][0].get<float>(), 2.0f);
    // The crate dropped from 1.5 is thrown higher than it fell from; the one whose local y stays
    // below its spring's lands on it and stays.
    EXPECT_GT(Y(r, "settled", "Crate"), 1.5f);
    EXPECT_NEAR(Y(r, "settled", "High/Crate Low"), -0.04f, 0.05f);
    EXPECT_EQ(TimesHeard(r, "SE_PopUP"), 1) << "only the crate from above bounced by the end of its climb";
    // The block that lands on the stopper freezes there; the ball freezes inside the volume.
    EXPECT_TRUE(Kinematic(r, "settled", "Block"));
    EXPECT_NEAR(Y(r, "settled", "Block"), -0.7f, 0.05f);
    EXPECT_TRUE(Kinematic(r, "settled", "Ball"));
    EXPECT_GT(Y(r, "settled", "Ball"), 1.0f) << "stopped in the air";
    EXPECT_FALSE(Kinematic(r, "settled", "Crate"));
    // Let go together, the ball with extra gravity is lower.
    EXPECT_LT(Y(r, "falling", "Gravity") + 0.3f, Y(r, "falling", "Plain"));
    // The sleeping block stays in the air until the ball from above reaches it.
    EXPECT_FLOAT_EQ(Y(r, "falling", "BodySleep"), 2.5f);
    EXPECT_LT(Y(r, "settled", "BodySleep"), 2.0f);
    EXPECT_TRUE(r.report["log"].empty()) << r.report["log"].dump();
}

TEST(RopesSandbox, TwoRunsOfEachSandboxGiveTheSameReport) {
    for (const char* file : {"ropes_solved.json", "springs_solved.json"}) {
        const ScenarioResult first = Play(file);
        const ScenarioResult second = Play(file);
        ASSERT_PASSED(first);
        EXPECT_EQ(first.report.dump(), second.report.dump()) << file;
    }
}

struct BadField {
    std::string name;
    const char* object;
    const char* type;
    const char* field;
    Json value;
};

class BadRopeData : public ::testing::TestWithParam<BadField> {};

TEST_P(BadRopeData, IsRefusedAtLoadNamingTheObjectAndTheField) {
    const BadField& c = GetParam();
    testing_support::TempAssetFolder folder;
    testing_support::WriteAssetsWithStageField(folder, "ropes.json", c.object, c.type, c.field, c.value);
    const Scenario scenario =
        Scenario::Parse(Json::parse(R"({"stage": "Ropes", "steps": [{"frames": 30}]})"), "bad.json");
    const ScenarioResult r = Play(scenario, folder.Path(""));
    const std::string log = r.report["log"].dump();
    EXPECT_NE(log.find("ropes.json"), std::string::npos) << log;
    EXPECT_NE(log.find(c.object), std::string::npos) << log;
    EXPECT_NE(log.find(c.field), std::string::npos) << log;
    EXPECT_TRUE(r.report["classic"]["walker"].is_null()) << "no stage is built from it";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, BadRopeData, ::testing::Values(
    BadField{"OnePoint",          "RopeU",      "Rope",           "points",     Json::parse("[[0, 0, 0]]")},
    BadField{"PointsInOnePlace",  "RopeU",      "Rope",           "points",     Json::parse("[[1, 2, 0], [1, 2, 0]]")},
    BadField{"NoSegments",        "RopeU",      "Rope",           "segments",   0},
    BadField{"HalfASegment",      "RopeU",      "Rope",           "segments",   2.5},
    BadField{"NoMass",            "RopeU",      "Rope",           "mass",       0},
    BadField{"StiffnessAboveOne", "RopeU",      "Rope",           "stiffness",  1.5},
    BadField{"MissingRope",       "BombHold",   "RopeAttachment", "rope",       Json{{"ref", 99}}},
    BadField{"RopeOfNoRope",      "BombHold",   "RopeAttachment", "rope",       Json{{"ref", 23}}},
    BadField{"CutOfNoAttachment", "RopeU",      "RopeCut",        "attachment", Json{{"ref", 23}}},
    BadField{"MissingHeldObject", "RopeU",      "RopeCut",        "targetObj",  Json{{"ref", 98}}}),
    [](const auto& p) { return p.param.name; });
// clang-format on

}  // namespace
}  // namespace ew
