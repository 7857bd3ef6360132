// The turning walkers end to end on their sandbox stage: the walker paces behind a gate while a
// slime roams the ground over the goal; on two shelves the golem, the naked man, the plant monster,
// the spider and the red slime roam their cells, with spikes behind burnable doors. The tests read
// the watched objects of the reports, frame by frame where the timing matters, and play copies of
// the stage edited to isolate one rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "EnemyScenarioSupport.h"

namespace ew {
namespace {

using namespace enemy_test;  // NOLINT(google-build-using-namespace): the shared scenario helpers

constexpr const char* kTurningStage = "turning_walker_sandbox.json";
constexpr int kTurnFrames = 120;  // 2 s at 60 steps a second

OrderedJson Stage(const std::string& watchAndSteps) {
    OrderedJson doc = OrderedJson::parse(watchAndSteps);
    doc["stage"] = "TurningWalkerSandbox";
    return doc;
}

// The stage up to the walker's placement, then `frames` frames each followed by a snapshot.
OrderedJson Frames(int frames, const std::vector<std::string>& watch) {
    OrderedJson doc = Stage(R"({"steps": [{"until": "classic.walker != null", "max_frames": 240}]})");
    for (int i = 0; i < frames; ++i) {
        doc["steps"].push_back({{"frames", 1}});
        doc["steps"].push_back({{"snapshot", "frame"}});
    }
    doc["watch"] = watch;
    return doc;
}

// Takes the first shelf and what stands on it out of the stage, so that a tall kind fits on the
// ground.
void ClearShelf1(OrderedJson& children) {
    for (const char* name : {"Shelf1", "Golem", "NakedMale", "Divider1", "PlantMonster", "PlantDoor", "PlantSpikes"})
        Remove(children, name);
}

std::string Move(const OrderedJson& watched, const std::string& type) {
    return Fields(watched, type)["_moveDirection"].get<std::string>();
}

TEST(TurningWalkerSandbox, OpeningTheDoorsFirstKillsTheKindsBehindThemAndTheWalkerClears) {
    const ScenarioResult r = PlayFile("turning_solved.json");
    ASSERT_PASSED(r);
    const auto& snapshots = r.report["snapshots"];
    ASSERT_EQ(snapshots.size(), 2u);
    const OrderedJson& before = snapshots[0]["watch"];
    for (const char* kind : {"Slime", "Golem", "NakedMale", "PlantMonster", "Spider", "SlimeRed"}) {
        SCOPED_TRACE(kind);
        ASSERT_FALSE(Missing(before[kind]));
        EXPECT_EQ(Fields(before[kind], std::string("EnemyManager") + kind)["_isDie"], false);
    }
    const OrderedJson& after = snapshots[1]["watch"];
    // The slimes and the spider left their ragdolls by their spikes; the plant stays, dead.
    for (const char* gone : {"Slime", "Spider", "SlimeRed"}) EXPECT_TRUE(Missing(after[gone])) << gone;
    EXPECT_NEAR(X(after["SlimeRagdoll"]), 2.5f, 0.2f);
    EXPECT_NEAR(X(after["SpiderRagdoll"]), -3.1f, 0.2f);
    EXPECT_NEAR(X(after["SlimeRedRagdoll"]), 2.9f, 0.2f);
    EXPECT_EQ(Fields(after["PlantMonster"], "EnemyManagerPlantMonster")["_isDie"], true);
    // The slime's ragdoll stands unturned (its eyes face +z); the spider's keeps its facing to the
    // left (its head points to -x).
    EXPECT_NEAR(after["SlimeRagdoll/Rig/Body/Eyes"]["position"][2].get<float>(), 0.44f, 0.05f);
    EXPECT_LT(X(after["SpiderRagdoll/Rig/Body/Head"]) - X(after["SpiderRagdoll"]), -0.25f);
    // Nothing on its shelf can kill the golem or reach the naked man.
    EXPECT_EQ(Fields(after["Golem"], "EnemyManagerGolem")["_isDie"], false);
    EXPECT_EQ(Fields(after["NakedMale"], "EnemyManagerNakedMale")["_isDie"], false);
    EXPECT_FALSE(Heard(r, "SE_Die"));
    EXPECT_EQ(r.report["classic"]["walker"]["isClear"], true);
}

// The ground's slime replaced by another kind standing in the walker's way, facing it; with the
// gate burnt first it strikes the walker.
struct AttackCase {
    const char* kind;
};

class TurningWalkerAttackTest : public ::testing::TestWithParam<AttackCase> {};

TEST_P(TurningWalkerAttackTest, TheKindInTheWalkersWayStrikesWhenTheGateGoesFirst) {
    const std::string kind = GetParam().kind;
    const EditedStage stage(kTurningStage, [&kind](OrderedJson& children) {
        OrderedJson& enemy = Child(children, "Slime");
        enemy["prefab"] = "Enemy/Enemy" + kind;
        enemy["transform"]["position"][0] = 0.2;
        enemy["transform"]["rotation"] = {0, -90, 0};
        enemy["overrides"] = {{{"type", "EnemyManager" + kind}, {"_canMove", false}}};
    });
    OrderedJson doc = ReadJson(kScenarios / "turning_gate_first.json");
    // Frame by frame from the tap on the gate, until the walker has died.
    OrderedJson steps = OrderedJson::array();
    for (std::size_t i = 0; i < 5; ++i) steps.push_back(doc["steps"][i]);
    for (int i = 0; i < 400; ++i) {
        steps.push_back({{"frames", 1}});
        steps.push_back({{"snapshot", "frame"}});
    }
    doc["steps"] = steps;
    doc["watch"] = {"Slime", "Slime/AttackVolume"};
    const ScenarioResult r = Play(doc, stage.path());
    ASSERT_PASSED(r);
    EXPECT_TRUE(Heard(r, "SE_Die"));
    // Somewhere on the way it stood (NONE) with its volume enabled, and only then.
    bool struck = false;
    for (const OrderedJson& snapshot : r.report["snapshots"]) {
        const OrderedJson& enemy = snapshot["watch"]["Slime"];
        if (Missing(enemy)) continue;
        const bool volumeOn = snapshot["watch"]["Slime/AttackVolume"]["components"][0]["enabled"].get<bool>();
        if (volumeOn) {
            EXPECT_EQ(Move(enemy, "EnemyManager" + kind), "NONE");
        }
        struck = struck || volumeOn;
    }
    EXPECT_TRUE(struck);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TurningWalkerAttackTest,
                         ::testing::Values(AttackCase{"Slime"}, AttackCase{"SlimeRed"}, AttackCase{"Spider"},
                                           AttackCase{"NakedMale"}),
                         [](const auto& p) { return std::string(p.param.kind); });

struct PlacementCase {
    const char* name;
    const char* kind;
    float yaw;
    const char* first;  // its first direction
};

class TurningWalkerPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TurningWalkerPlacementTest, TheFirstDirectionFollowsTheYawItIsPlacedAt) {
    const PlacementCase& c = GetParam();
    // Alone on the ground with room on both sides: no wall within its probe at first.
    const EditedStage stage(kTurningStage, [&c](OrderedJson& children) {
        Remove(children, "SlimeDoor");
        OrderedJson& slime = Child(children, "Slime");
        slime["prefab"] = std::string("Enemy/Enemy") + c.kind;
        slime["transform"]["position"][0] = 1.2;
        slime["transform"]["rotation"] = {0, c.yaw, 0};
    });
    // Its first steps, before either probe can meet a wall.
    const ScenarioResult r = Play(Frames(10, {"Slime"}), stage.path());
    ASSERT_PASSED(r);
    const std::vector<OrderedJson> t = Timeline(r, "Slime");
    for (const OrderedJson& s : t) EXPECT_EQ(Move(s, std::string("EnemyManager") + c.kind), c.first);
    const float moved = X(t.back()) - X(t.front());
    EXPECT_GT(std::string(c.first) == "RIGHT" ? moved : -moved, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurningWalkerPlacementTest,
                         ::testing::Values(PlacementCase{"SlimeAt90", "Slime", 90, "RIGHT"},
                                           PlacementCase{"SlimeAt89_9", "Slime", 89.9f, "LEFT"},
                                           PlacementCase{"SlimeAtMinus90", "Slime", -90, "LEFT"},
                                           PlacementCase{"SlimeRedAt90", "SlimeRed", 90, "RIGHT"},
                                           PlacementCase{"SlimeRedAt89_9", "SlimeRed", 89.9f, "LEFT"},
                                           PlacementCase{"SpiderAt90", "Spider", 90, "LEFT"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TurningWalkerSandbox, TheSlimeFlipsWhereItsProbeMeetsTheGateAndWalksNoFurtherForTwoSeconds) {
    // Placed at x -0.25 facing no side, it walks left; the gate's face is at x -2.5 and the probe
    // reaches 2 ahead, so the turn starts at x -0.5 at the latest.
    const ScenarioResult r = Play(Frames(200, {"Slime"}));
    ASSERT_PASSED(r);
    const std::vector<OrderedJson> t = Timeline(r, "Slime");
    std::optional<std::size_t> start, end;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool turning = Fields(t[i], "EnemyManagerSlime")["_isTurnNow"].get<bool>();
        if (turning && !start) start = i;
        if (start && !turning && !end) end = i;
    }
    ASSERT_TRUE(start && end);
    EXPECT_EQ(Move(t[*start], "EnemyManagerSlime"), "RIGHT");  // flipped at once
    EXPECT_LE(X(t[*start]), -0.5f + 1e-3f);
    EXPECT_GE(X(t[*start]), -0.5f - 3.0f / 60.0f);
    EXPECT_NEAR(static_cast<int>(*end - *start), kTurnFrames, 1);
    // While it turns its own walking pauses: what it moves comes from its last velocity, which
    // friction only slows, so it never gains speed again until the turn is done.
    for (std::size_t i = *start + 2; i < *end; ++i)
        EXPECT_LE(std::abs(X(t[i]) - X(t[i - 1])), std::abs(X(t[i - 1]) - X(t[i - 2])) + 1e-4f) << i;
}

struct FireplaceCase {
    const char* name;
    const char* slimeType;
    float fireX;  // the fireplace volume's x
    bool fireOn;
    const char* heads;  // its direction after it has entered the volume
};

class SlimeFireplaceTest : public ::testing::TestWithParam<FireplaceCase> {};

TEST_P(SlimeFireplaceTest, ARedSlimeInAFireplaceVolumeHeadsForItAndNoLongerTurns) {
    const FireplaceCase& c = GetParam();
    const EditedStage stage(kTurningStage, [&c](OrderedJson& children) {
        SetField(children, "Slime", "EnemyManagerSlime", "slimeType", c.slimeType);
        children.push_back({{"name", "FireVolume"},
                            {"tag", "FirePlace"},
                            {"transform", {{"position", {c.fireX, -1.5, 0}}}},
                            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.6, 1, 1}}}}}});
    });
    const ScenarioResult r = Play(Frames(420, {"Slime"}), stage.path());
    ASSERT_PASSED(r);
    const std::vector<OrderedJson> t = Timeline(r, "Slime");
    const OrderedJson last = Fields(t.back(), "EnemyManagerSlime");
    EXPECT_EQ(last["_fireOn"], c.fireOn);
    EXPECT_FLOAT_EQ(last["targetFirePosX"].get<float>(), std::string(c.slimeType) == "Red" ? c.fireX : 0.0f);
    if (!c.fireOn) return;
    EXPECT_EQ(last["_moveDirection"], c.heads);
    // Pushing on past where the gate's probe would have turned it, up to the gate itself.
    EXPECT_LT(X(t.back()), -1.5f);
    EXPECT_EQ(last["_isTurnNow"], false);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlimeFireplaceTest,
                         ::testing::Values(FireplaceCase{"RedWithTheFireToItsLeft", "Red", -1.1f, true, "LEFT"},
                                           FireplaceCase{"BlueIgnoresIt", "Blue", -1.1f, false, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

// The golem alone in the ground's cell, standing (it cannot move) at a yaw, with a standing slime
// beside it. A punch raises the fist of its side.
struct GolemCase {
    const char* name;
    float yaw;
    float slimeX;
    const char* fist;  // the fist that rises, or nullptr
};

class GolemLookTest : public ::testing::TestWithParam<GolemCase> {};

TEST_P(GolemLookTest, TheGolemPunchesAnEnemyOnlyTheWayItClearlyFaces) {
    const GolemCase& c = GetParam();
    const EditedStage stage(kTurningStage, [&c](OrderedJson& children) {
        ClearShelf1(children);
        OrderedJson& slime = Child(children, "Slime");
        slime["transform"]["position"][0] = c.slimeX;
        slime["overrides"] = {{{"type", "EnemyManagerSlime"}, {"_canMove", false}}};
        children.push_back({{"name", "GroundGolem"},
                            {"prefab", "Enemy/EnemyGolem"},
                            {"transform", {{"position", {0.2, -2, 0}}, {"rotation", {0, c.yaw, 0}}}},
                            {"overrides", {{{"type", "EnemyManagerGolem"}, {"_canMove", false}}}}});
    });
    const std::vector<std::string> fists = {"GroundGolem/Rig/Body/Arm_L/Fist", "GroundGolem/Rig/Body/Arm_R/Fist"};
    const ScenarioResult r = Play(Frames(60, fists), stage.path());
    ASSERT_PASSED(r);
    for (const std::string& fist : fists) {
        const std::vector<OrderedJson> t = Timeline(r, fist);
        float lowest = 1e9f, highest = -1e9f;
        for (const OrderedJson& s : t) {
            lowest = std::min(lowest, Y(s));
            highest = std::max(highest, Y(s));
        }
        const bool rises = c.fist && fist.find(c.fist) != std::string::npos;
        if (rises)
            EXPECT_GT(highest - lowest, 0.8f) << fist;
        else
            EXPECT_LT(highest - lowest, 0.3f) << fist;  // its walking clip swings the arms a little
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GolemLookTest,
    ::testing::Values(GolemCase{"FacingTheSlimeOnItsLeft", -90, -1.8f, "Arm_L"},
                      GolemCase{"FacingAwayFromIt", 90, -1.8f, nullptr},
                      GolemCase{"FacingTheSlimeOnItsRight", 90, 1.4f, "Arm_R"},
                      GolemCase{"HalfTurned", -45, -1.8f, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TurningWalkerSandbox, NothingKillsTheGolemNotEvenTheSpikes) {
    const EditedStage stage(kTurningStage, [](OrderedJson& children) {
        ClearShelf1(children);
        Child(children, "Slime")["prefab"] = "Enemy/EnemyGolem";
        SetField(children, "Slime", "EnemyManagerGolem", "_moveDirection", "RIGHT");
    });
    OrderedJson doc = Stage(R"({"steps": [{"until": "classic.walker != null", "max_frames": 240},
        {"seconds": 0.5}, {"tap": [540, 1500]}, {"until": "classic.state == Play", "max_frames": 2},
        {"tap_object": "SlimeDoor"}, {"seconds": 6}], "watch": ["Slime"]})");
    const ScenarioResult r = Play(doc, stage.path());
    ASSERT_PASSED(r);
    const OrderedJson& golem = r.report["watch"]["Slime"];
    ASSERT_FALSE(Missing(golem));
    EXPECT_EQ(Fields(golem, "EnemyManagerGolem")["_isDie"], false);
    EXPECT_GT(X(golem), 2.0f);  // it has walked through the door's place against the spikes
}

TEST(TurningWalkerSandbox, ThePlantBreathesFirstFiveSecondsAfterLandingForTwoSeconds) {
    const ScenarioResult r = Play(Frames(620, {"PlantMonster/BreathPos", "PlantMonster"}));
    ASSERT_PASSED(r);
    const std::vector<OrderedJson> t = Timeline(r, "PlantMonster/BreathPos");
    std::vector<int> changes;  // frames (from the first snapshot) at which the volume switched
    bool on = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool now = t[i]["components"][1]["enabled"].get<bool>();
        if (now != on) changes.push_back(static_cast<int>(i));
        on = now;
    }
    // The plant stood on its shelf from its first step, a few frames before the first snapshot.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 300, 6);
    EXPECT_NEAR(changes[1] - changes[0], kTurnFrames, 1);  // 2 s of breath
    EXPECT_NEAR(changes[2] - changes[0], 300, 1);          // every 5 s
}

struct TrapVolumeCase {
    const char* kind;
    bool dies;
};

class TrapVolumeTest : public ::testing::TestWithParam<TrapVolumeCase> {};

TEST_P(TrapVolumeTest, ATrapVolumeKillsEveryTurningWalkerButThePlant) {
    const TrapVolumeCase& c = GetParam();
    const std::string kind = c.kind;
    const EditedStage stage(kTurningStage, [&kind](OrderedJson& children) {
        Child(children, "PlantMonster")["prefab"] = "Enemy/Enemy" + kind;
        children.push_back({{"name", "TrapVolume"},
                            {"tag", "Trap"},
                            {"transform", {{"position", {2.3, 2, 0}}}},
                            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.5, 2, 2}}}}}});
    });
    const ScenarioResult r = Play(Frames(30, {"PlantMonster"}), stage.path());
    ASSERT_PASSED(r);
    const OrderedJson& last = r.report["snapshots"].back()["watch"]["PlantMonster"];
    if (c.dies) {
        EXPECT_TRUE(Missing(last) || Fields(last, "EnemyManager" + kind)["_isDie"] == true);
    } else {
        ASSERT_FALSE(Missing(last));
        EXPECT_EQ(Fields(last, "EnemyManager" + kind)["_isDie"], false);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrapVolumeTest,
                         ::testing::Values(TrapVolumeCase{"PlantMonster", false}, TrapVolumeCase{"Slime", true},
                                           TrapVolumeCase{"NakedMale", true}),
                         [](const auto& p) { return std::string(p.param.kind); });

TEST(TurningWalkerSandbox, TwoRunsGiveIdenticalReports) {
    const ScenarioResult first = PlayFile("turning_solved.json");
    const ScenarioResult second = PlayFile("turning_solved.json");
    ASSERT_PASSED(first);
    EXPECT_EQ(first.report.dump(), second.report.dump());
}

struct BadWalkerField {
    const char* name;
    const char* object;
    const char* component;
    const char* field;
    const char* value;  // JSON
};

class TurningWalkerBadDataTest : public ::testing::TestWithParam<BadWalkerField> {};

TEST_P(TurningWalkerBadDataTest, IsRefusedAtLoadNamingTheObjectAndField) {
    const BadWalkerField& c = GetParam();
    const EditedStage bad(kTurningStage, [&c](OrderedJson& children) {
        SetField(children, c.object, c.component, c.field, OrderedJson::parse(c.value));
    });
    const ScenarioResult r = Play(Stage(R"({"steps": [{"frames": 30}]})"), bad.path());
    ASSERT_PASSED(r);
    EXPECT_TRUE(LogNames(r, "TurningWalkerSandbox", c.object, c.field)) << r.report["log"].dump(1);
    EXPECT_TRUE(r.report["classic"]["walker"].is_null());  // nothing of the stage was built
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurningWalkerBadDataTest,
    ::testing::Values(
        BadWalkerField{"UnknownSlimeType", "Slime", "EnemyManagerSlime", "slimeType", R"("Green")"},
        BadWalkerField{"VolumeNotThere", "Slime", "EnemyManagerSlime", "attackVolume", R"({"ref": 99})"},
        BadWalkerField{"VolumeWithoutCollider", "Spider", "EnemyManagerSpider", "attackVolume", R"({"ref": 1})"},
        BadWalkerField{"UnknownDirection", "Golem", "EnemyManagerGolem", "_moveDirection", R"("UP")"},
        BadWalkerField{"BreathWithoutEmitter", "PlantMonster", "EnemyManagerPlantMonster", "attackEffect",
                       R"({"ref": 11})"},
        BadWalkerField{"GestureNotABool", "NakedMale", "EnemyManagerNakedMale", "_talking", R"("yes")"},
        BadWalkerField{"UnknownRagdoll", "SlimeRed", "EnemyManagerSlimeRed", "enemyRagdoll", R"("Enemy/Nothing")"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ew
