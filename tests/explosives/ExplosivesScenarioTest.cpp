// The sandbox stages Explosives and Traps played headless through the scenario runner: what a burst
// removes and spares and when, what the traps do when their shields go, runs that repeat, and
// stage data that is refused when the stage loads.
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
#include "support/ScenarioPlay.h"
#include "support/StageAssets.h"
#include "support/StageFixture.h"

#ifndef EMBERWALK_EXPLOSIVES_SCENARIOS
#error "EMBERWALK_EXPLOSIVES_SCENARIOS must name the scenario folder"
#endif
#ifndef EMBERWALK_EXPLOSIVES_FIXTURES
#error "EMBERWALK_EXPLOSIVES_FIXTURES must name the fixture stage folder"
#endif

namespace ew {
namespace {

const std::filesystem::path kScenarios = EMBERWALK_EXPLOSIVES_SCENARIOS;
const std::filesystem::path kFixtures = EMBERWALK_EXPLOSIVES_FIXTURES;

using testing_support::Play;

ScenarioResult Play(const std::string& file) {
    return Play(Scenario::Load(kScenarios / file));
}

// The watched object at a snapshot (by label) or, for "end", at the end of the run.
const OrderedJson& Watched(const ScenarioResult& r, const std::string& label, const std::string& path) {
    if (label == "end") return r.report["watch"][path];
    for (const auto& s : r.report["snapshots"])
        if (s["label"] == label) return s["watch"][path];
    ADD_FAILURE() << "no snapshot '" << label << "'";
    static const OrderedJson none;
    return none;
}

bool Present(const ScenarioResult& r, const std::string& label, const std::string& path) {
    return !Watched(r, label, path).contains("missing");
}

int TimesHeard(const ScenarioResult& r, const std::string& clip) {
    const auto& se = r.report["audio"]["heard"]["se"];
    return static_cast<int>(std::count(se.begin(), se.end(), clip));
}

struct Expect {
    const char* label;
    const char* path;
    bool present;
};

struct SandboxCase {
    std::string name;
    const char* file;
    const char* endState;
    std::vector<Expect> expects;
    int explosions;
    int shots;
};

class Sandbox : public ::testing::TestWithParam<SandboxCase> {};

TEST_P(Sandbox, PlaysAsItsObjectsSay) {
    const SandboxCase& c = GetParam();
    const ScenarioResult r = Play(c.file);
    ASSERT_PASSED(r);
    EXPECT_EQ(r.report["classic"]["state"], c.endState);
    for (const Expect& e : c.expects)
        EXPECT_EQ(Present(r, e.label, e.path), e.present) << e.path << " at '" << e.label << "'";
    EXPECT_EQ(TimesHeard(r, "SE_Explosion"), c.explosions);
    EXPECT_EQ(TimesHeard(r, "SE_CannonShot"), c.shots);
    EXPECT_TRUE(r.report["log"].empty()) << r.report["log"].dump();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Stages, Sandbox, ::testing::Values(
    // The bomb is lit at the tap: 1.0 s later it is still there, at 1.6 s it has burst once and
    // cleared the crate in its reach but not the untagged pillar; its burst effect and explosion
    // are gone by 2.1 s. The landing bomb bursts on the crate below its shelf; the lit rocket
    // bursts on the ceiling, the unlit one when its stand burns and it drops on the floor.
    SandboxCase{"ExplosivesSolved", "explosives_solved.json", "GameClear", {
        {"fuse", "Bomb", true}, {"fuse", "Crate 1", true},
        {"burst", "Bomb", false}, {"burst", "Crate 1", false}, {"burst", "Pillar", true},
        {"burst", "BombBurst", true}, {"burst", "Explosion", true}, {"burst", "Crate 2", true},
        {"effects gone", "BombBurst", false}, {"effects gone", "Explosion", false},
        {"effects gone", "BombVer2", true}, {"effects gone", "Rocket Lit", true},
        {"rocket lit", "Rocket Lit", false}, {"rocket lit", "RocketBurst", true}, {"rocket lit", "Rocket", true},
        {"rocket unlit", "Rocket", false}, {"rocket unlit", "RocketBurst", true},
        {"landed", "BombVer2", false}, {"landed", "Crate 2", false}, {"landed", "Pillar", true}},
        4, 0},
    // Only the barrier burnt: the knife stays above its roof, the cannon behind its shield and the
    // one facing away never fire.
    SandboxCase{"TrapsSolved", "traps_solved.json", "GameClear", {
        {"end", "Knife", true}, {"end", "Roof", true}, {"end", "Shield", true}, {"end", "CannonBall", false}},
        0, 0},
    SandboxCase{"KnifeUnshielded", "traps_knife_unshielded.json", "GameOver", {
        {"roof gone", "Knife", true}}, 0, 0},
    SandboxCase{"CannonUnshielded", "traps_cannon_unshielded.json", "GameOver", {
        {"shield gone", "CannonBall", false}, {"shot", "CannonBall", true}}, 0, 1}),
    [](const auto& p) { return p.param.name; });
// clang-format on

TEST(SandboxScenario, KnifeDropsOntoTheWalkerOnceItsRoofIsGone) {
    const ScenarioResult r = Play("traps_knife_unshielded.json");
    ASSERT_PASSED(r);
    const float hung = Watched(r, "roof gone", "Knife")["position"][1].get<float>();
    const float struck = Watched(r, "struck", "Knife")["position"][1].get<float>();
    EXPECT_FLOAT_EQ(hung, 3.2f) << "it hangs while the walker is not below it";
    EXPECT_LT(struck, 2.0f) << "it came down on the walker";
}

TEST(SandboxScenario, TwoRunsOfEachSandboxGiveTheSameReport) {
    for (const char* file : {"explosives_solved.json", "traps_cannon_unshielded.json"}) {
        const ScenarioResult first = Play(file);
        const ScenarioResult second = Play(file);
        ASSERT_PASSED(first);
        EXPECT_EQ(first.report.dump(), second.report.dump()) << file;
    }
}

// A bomb on a stand on the goal floor set off at the start: its blast reaches both of the goal's volumes,
// which stay, so the walker still clears the stage.
TEST(FixtureScenario, ABlastBesideTheGoalSparesItsVolumes) {
    testing_support::TempAssetFolder folder;
    testing_support::WriteAssetsWithStages(folder, {{"BombByTheGoal", kFixtures / "bomb_by_the_goal.json"}});
    const Scenario scenario = Scenario::Parse(Json::parse(R"({"stage": "BombByTheGoal",
        "watch": ["Goal", "GoalFront", "Bomb", "Explosion"], "steps": [
        {"until": "classic.walker != null", "max_frames": 240},
        {"seconds": 0.5},
        {"tap": [540, 1500]},
        {"until": "classic.state == Play", "max_frames": 2},
        {"seconds": 0.2},
        {"tap_object": "Bomb"},
        {"seconds": 1.8},
        {"snapshot": "burst"},
        {"until": "classic.state == GameClear", "max_frames": 600}]})"),
                                              "bomb_by_the_goal.json");
    const ScenarioResult r = Play(scenario, folder.Path(""));
    ASSERT_PASSED(r);
    EXPECT_FALSE(Present(r, "burst", "Bomb"));
    EXPECT_TRUE(Present(r, "burst", "Explosion")) << "the blast is still there";
    for (const char* volume : {"Goal", "GoalFront"}) EXPECT_TRUE(Present(r, "burst", volume)) << volume;
    EXPECT_EQ(TimesHeard(r, "SE_Explosion"), 1);
    EXPECT_EQ(r.report["classic"]["state"], "GameClear");
}

struct BadField {
    std::string name;
    const char* object;
    const char* type;
    const char* field;
    Json value;
};

class BadStageData : public ::testing::TestWithParam<BadField> {};

TEST_P(BadStageData, IsRefusedAtLoadNamingTheObjectAndTheField) {
    const BadField& c = GetParam();
    testing_support::TempAssetFolder folder;
    testing_support::WriteAssetsWithStageField(folder, "explosives.json", c.object, c.type, c.field, c.value);
    const Scenario scenario = Scenario::Parse(Json::parse(R"({"stage": "Explosives", "steps": [
        {"frames": 30}]})"),
                                              "bad.json");
    const ScenarioResult r = Play(scenario, folder.Path(""));
    const std::string log = r.report["log"].dump();
    EXPECT_NE(log.find("explosives.json"), std::string::npos) << log;
    EXPECT_NE(log.find(c.object), std::string::npos) << log;
    EXPECT_NE(log.find(c.field), std::string::npos) << log;
    EXPECT_TRUE(r.report["classic"]["walker"].is_null()) << "no stage is built from it";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, BadStageData, ::testing::Values(
    BadField{"TemplateNotAKey",     "Bomb",       "Bomb",      "explosion",   3},
    BadField{"UnknownTemplate",     "Bomb",       "Bomb",      "effectBurst", "Stage/Object/Nowhere"},
    BadField{"SpeedNotANumber",     "Rocket Lit", "Rocket",    "speed",       "fast"},
    BadField{"UnknownSweep",        "Rocket Lit", "Rigidbody", "collisionDetectionMode", "Swept"}),
    [](const auto& p) { return p.param.name; });
// clang-format on

}  // namespace
}  // namespace ew
