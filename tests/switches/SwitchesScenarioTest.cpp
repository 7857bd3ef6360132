// The sandbox stages Lasers, Magnets and GoalDoor played headless through the scenario runner:
// mirrors that turn beams and go off when their beam is cut, a beam that kills, the statue's turn
// and the cage opening after it, magnets that grab a bomb and a chain of metal, the goal door,
// runs that repeat, and stage data that is refused when the stage loads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "assets/TempAssetFolder.h"
#include "support/StageAssets.h"

#ifndef EMBERWALK_SWITCHES_SCENARIOS
#error "EMBERWALK_SWITCHES_SCENARIOS must name the scenario folder"
#endif

namespace ew {
namespace {

const std::filesystem::path kScenarios = EMBERWALK_SWITCHES_SCENARIOS;

ScenarioResult PlayScenario(const Scenario& scenario, const std::optional<std::filesystem::path>& assets = std::nullopt) {
    Application app(Application::HeadlessOptions(scenario, assets));
    ScenarioRunner runner(app);
    return runner.Run(scenario);
}

ScenarioResult PlayScenario(const std::string& file) {
    return PlayScenario(Scenario::Load(kScenarios / file));
}

#define ASSERT_RUN_PASSED(r) ASSERT_TRUE((r).passed) << (r).message << "\n" << (r).report.dump(1)

const OrderedJson& At(const ScenarioResult& r, const std::string& label, const std::string& path) {
    for (const auto& s : r.report["snapshots"])
        if (s["label"] == label) return s["watch"][path];
    ADD_FAILURE() << "no snapshot '" << label << "'";
    static const OrderedJson none;
    return none;
}

// The fields of the watched object's first component of that type (null when it has none).
const OrderedJson* FieldsOf(const OrderedJson& watched, const std::string& type) {
    if (!watched.contains("components")) return nullptr;
    for (const auto& c : watched["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

float Coord(const OrderedJson& watched, int axis) {
    return watched["position"][axis].get<float>();
}

bool Heard(const ScenarioResult& r, const std::string& clip) {
    for (const auto& se : r.report["audio"]["heard"]["se"])
        if (se == clip) return true;
    return false;
}

// A laser's direction in a snapshot.
void ExpectDirection(const OrderedJson& watched, float x, float y, float z) {
    const OrderedJson* laser = FieldsOf(watched, "Laser");
    ASSERT_NE(laser, nullptr);
    EXPECT_NEAR((*laser)["direction"][0].get<float>(), x, 1e-4f);
    EXPECT_NEAR((*laser)["direction"][1].get<float>(), y, 1e-4f);
    EXPECT_NEAR((*laser)["direction"][2].get<float>(), z, 1e-4f);
}

bool Shooting(const OrderedJson& watched) {
    const OrderedJson* laser = FieldsOf(watched, "Laser");
    return laser && (*laser)["laserShot"] == true;
}

TEST(LasersSandbox, MirrorsTurnBeamsAndTheStatueOpensTheCage) {
    const ScenarioResult r = PlayScenario("lasers_solved.json");
    ASSERT_RUN_PASSED(r);
    EXPECT_TRUE(r.report["log"].empty()) << r.report["log"].dump();

    // The low emitter's beam meets its mirror at 45 degrees and leaves at 90 degrees, downwards
    // across the walker's way; the high mirrors are dark while their block stands.
    EXPECT_TRUE(Shooting(At(r, "start", "LaserLow")));
    EXPECT_TRUE(Shooting(At(r, "start", "MirrorLow")));
    ExpectDirection(At(r, "start", "MirrorLow"), 0, -1, 0);
    EXPECT_FALSE(Shooting(At(r, "start", "MirrorHigh")));
    EXPECT_FALSE(Shooting(At(r, "start", "MirrorMid")));

    // The dropped crate cuts the low beam: its mirror goes off and its beam objects are gone.
    const OrderedJson& cut = At(r, "crate in the beam", "MirrorLow");
    EXPECT_FALSE(Shooting(cut));
    for (const char* part : {"beam", "beamStart", "beamEnd", "line"})
        EXPECT_TRUE((*FieldsOf(cut, "Laser"))[part].is_null()) << part;

    // With its block burnt the high beam runs down one mirror and sideways off the next.
    EXPECT_TRUE(Shooting(At(r, "hit", "MirrorHigh")));
    ExpectDirection(At(r, "hit", "MirrorHigh"), 0, -1, 0);
    ExpectDirection(At(r, "hit", "MirrorMid"), 1, 0, 0);

    // The statue stands still for a second after the beam reaches its eye, then turns; the cage
    // door starts to swing once the 3 s turn is over, 4 s after the hit.
    const float eyeX = Coord(At(r, "hit", "Statue/Eye"), 0);
    const float eyeZ = Coord(At(r, "hit", "Statue/Eye"), 2);
    EXPECT_NEAR(Coord(At(r, "hit+0.9", "Statue/Eye"), 0), eyeX, 1e-4f);
    EXPECT_NEAR(Coord(At(r, "hit+0.9", "Statue/Eye"), 2), eyeZ, 1e-4f);
    const OrderedJson& turning = At(r, "hit+1.2", "Statue/Eye");
    EXPECT_GT(std::hypot(Coord(turning, 0) - eyeX, Coord(turning, 2) - eyeZ), 0.02f) << "turning";
    const float panelY = Coord(At(r, "hit", "GateCage/Door/Panel"), 1);
    EXPECT_NEAR(Coord(At(r, "hit+3.9", "GateCage/Door/Panel"), 1), panelY, 1e-4f);
    EXPECT_GT(Coord(At(r, "hit+4.3", "GateCage/Door/Panel"), 1), panelY + 0.01f) << "swinging";
    // Turned to yaw 90: the eye, 0.3 in front of the statue, now stands 0.3 to its left.
    const OrderedJson& turned = At(r, "hit+5.6", "Statue/Eye");
    const float statueX = Coord(At(r, "hit+5.6", "Statue"), 0);
    EXPECT_NEAR(Coord(turned, 0), statueX - 0.3f, 1e-3f);
    EXPECT_NEAR(Coord(turned, 2), 0, 1e-3f);
    EXPECT_EQ((*FieldsOf(At(r, "hit+5.6", "GateCage"), "Birdcage"))["isOpen"], true);

    EXPECT_TRUE(Heard(r, "SE_LaserOn"));
    EXPECT_TRUE(Heard(r, "SE_StatueTurn"));
    EXPECT_TRUE(Heard(r, "SE_CageOpen"));
}

TEST(LasersSandbox, TheBeamAcrossTheWayKillsTheWalker) {
    // With only the barrier burnt the low mirror's beam still crosses the way; nothing else in
    // this stage kills (the solved run above clears it with the beam cut).
    const ScenarioResult r = PlayScenario("lasers_beam_kills.json");
    ASSERT_RUN_PASSED(r);
    EXPECT_EQ(r.report["classic"]["state"], "GameOver");
    EXPECT_TRUE(Heard(r, "SE_Die"));
}

TEST(MagnetsSandbox, AMagnetGrabsABombAndAChainOfMetal) {
    const ScenarioResult r = PlayScenario("magnets_solved.json");
    ASSERT_RUN_PASSED(r);
    EXPECT_TRUE(r.report["log"].empty()) << r.report["log"].dump();
    EXPECT_EQ(r.report["classic"]["state"], "GameClear");

    // The bomb below the first magnet is caught at once: a child of the magnet, without rigid
    // body, grabbing in turn, and still on its own layer, where the tap finds it.
    const OrderedJson& bomb = At(r, "start", "MagnetBomb/MetalBomb");
    ASSERT_FALSE(bomb.contains("missing")) << "the bomb hangs from the magnet";
    EXPECT_EQ(bomb["layer"], "Stage");
    EXPECT_EQ(FieldsOf(bomb, "Rigidbody"), nullptr);
    EXPECT_NE(FieldsOf(bomb, "Magnetter"), nullptr);
    EXPECT_TRUE(Heard(r, "SE_Explosion")) << "the hanging bomb was tapped and burst";
    EXPECT_TRUE(At(r, "burst", "Barrier").contains("missing"));

    // While the shield stands the stack of metal stays where it is, with its bodies.
    const OrderedJson& top = At(r, "burst", "MetalTop");
    EXPECT_NEAR(Coord(top, 1), 0.5f, 1e-3f);
    EXPECT_NE(FieldsOf(top, "Rigidbody"), nullptr);

    // Then the top block is lifted and grabbed by the magnet, and the bottom one by the top one.
    const OrderedJson& chainTop = At(r, "chain", "MetalTop");
    const OrderedJson& chainBottom = At(r, "chain", "MagnetChain/MetalTop/MetalBottom");
    ASSERT_FALSE(chainBottom.contains("missing")) << "the chain magnet > top > bottom";
    for (const OrderedJson* piece : {&chainTop, &chainBottom}) {
        EXPECT_EQ((*piece)["layer"], "Ignore Raycast");
        EXPECT_EQ(FieldsOf(*piece, "Rigidbody"), nullptr);
    }
    EXPECT_NE(FieldsOf(chainTop, "Magnetter"), nullptr);
    EXPECT_EQ(FieldsOf(chainBottom, "Magnetter"), nullptr) << "metal grabbed by metal grabs nothing";
    EXPECT_NEAR(Coord(chainTop, 1) - Coord(chainBottom, 1), 1, 0.05f) << "hanging one below the other";
    EXPECT_GT(Coord(chainBottom, 1), 1.5f) << "high above the walker's way";
    EXPECT_TRUE(Heard(r, "SE_MagnetGrab"));
}

TEST(GoalDoorSandbox, TheDoorSwingsOpenAsTheWalkerEntersTheGoalFront) {
    const ScenarioResult r = PlayScenario("goal_door_solved.json");
    ASSERT_RUN_PASSED(r);
    EXPECT_EQ(r.report["classic"]["state"], "GameClear");
    // The door's leaf is 0.58 beside its hinge: closed along -x, open (yaw 90) along +z.
    const OrderedJson& closed = At(r, "start", "GoalDoor/Body");
    const float hingeX = Coord(closed, 0) + 0.58f;
    const float hingeZ = Coord(closed, 2);
    const OrderedJson& swinging = At(r, "swinging", "GoalDoor/Body");
    EXPECT_GT(Coord(swinging, 2), hingeZ + 0.05f);
    EXPECT_LT(Coord(swinging, 2), hingeZ + 0.58f - 0.01f) << "still on its way at 0.15 s";
    const OrderedJson& open = At(r, "open", "GoalDoor/Body");
    EXPECT_NEAR(Coord(open, 0), hingeX, 1e-3f);
    EXPECT_NEAR(Coord(open, 2), hingeZ + 0.58f, 1e-3f) << "open after 0.3 s";
    EXPECT_TRUE(Heard(r, "SE_DoorOpen"));
}

TEST(SwitchesSandboxes, TwoRunsGiveTheSameReport) {
    for (const char* file : {"lasers_solved.json", "magnets_solved.json", "goal_door_solved.json"}) {
        const ScenarioResult first = PlayScenario(file);
        const ScenarioResult second = PlayScenario(file);
        ASSERT_RUN_PASSED(first);
        EXPECT_EQ(first.report.dump(), second.report.dump()) << file;
    }
}

struct BadField {
    std::string name;
    const char* stage;
    const char* file;
    const char* object;
    const char* type;
    const char* field;
    Json value;
};

class BadSwitchData : public ::testing::TestWithParam<BadField> {};

TEST_P(BadSwitchData, IsRefusedAtLoadNamingTheObjectAndTheField) {
    const BadField& c = GetParam();
    testing_support::TempAssetFolder folder;
    testing_support::WriteAssetsWithStageField(folder, c.file, c.object, c.type, c.field, c.value);
    const Scenario scenario =
        Scenario::Parse(Json{{"stage", c.stage}, {"steps", Json::array({Json{{"frames", 30}}})}}, "bad.json");
    const ScenarioResult r = PlayScenario(scenario, folder.Path(""));
    const std::string log = r.report["log"].dump();
    EXPECT_NE(log.find(c.file), std::string::npos) << log;
    EXPECT_NE(log.find(c.object), std::string::npos) << log;
    EXPECT_NE(log.find(c.field), std::string::npos) << log;
    EXPECT_TRUE(r.report["classic"]["walker"].is_null()) << "no stage is built from it";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, BadSwitchData, ::testing::Values(
    BadField{"NegativeEndOffset", "Lasers",   "lasers.json",    "MirrorLow",   "Laser",         "beamEndOffset",      -1},
    BadField{"ZeroTextureLength", "Lasers",   "lasers.json",    "LaserLow",    "Laser",         "textureLengthScale", 0},
    BadField{"UnknownMode",       "Lasers",   "lasers.json",    "LaserLow",    "Laser",         "mode",               "Reflection"},
    BadField{"UnknownBeamEnd",    "Lasers",   "lasers.json",    "LaserHigh",   "Laser",         "beamEndPrefab",      "Stage/Object/Nowhere"},
    BadField{"CageThatIsNoCage",  "Lasers",   "lasers.json",    "Statue",      "WoodenStatues", "birdCage",           Json{{"ref", 20}}},
    BadField{"LeverOfNoObject",   "Lasers",   "lasers.json",    "Statue",      "WoodenStatues", "switchObj",          Json{{"ref", 99}}},
    BadField{"UnknownLayer",      "Magnets",  "magnets.json",   "MagnetChain", "MagnetForce",   "stageLayer",         Json::array({"Nowhere"})},
    BadField{"DoorThatIsNoDoor",  "GoalDoor", "goal_door.json", "GoalFront",   "GoalFront",     "door",               Json{{"ref", 2}}}),
    [](const auto& p) { return p.param.name; });
// clang-format on

}  // namespace
}  // namespace ew
