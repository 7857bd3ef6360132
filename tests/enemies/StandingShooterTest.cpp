// The standing shooters end to end on their sandbox stage: the walker paces behind a thick gate that
// the archer's bolts strike; the skeleton archer shoots its volleys along a shelf into a target, the
// warrior hurls hammers from a ledge; a spike weight rests above each on a burnable holder. The
// tests read the watched objects of the reports, frame by frame for the rhythms, and play copies of
// the stage with one shooter alone.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "EnemyScenarioSupport.h"

namespace ew {
namespace {

using namespace enemy_test;  // NOLINT(google-build-using-namespace): the shared scenario helpers

constexpr const char* kShooterStage = "shooter_sandbox.json";

TEST(ShooterSandbox, DroppingTheWeightsFirstLeavesRagdollsAndTheWalkerClears) {
    const ScenarioResult r = PlayFile("shooter_solved.json");
    ASSERT_PASSED(r);
    const auto& snapshots = r.report["snapshots"];
    ASSERT_EQ(snapshots.size(), 2u);
    const OrderedJson& before = snapshots[0]["watch"];
    // Bolts stuck in the gate, arrows in the target: each shooter has been shooting its way.
    EXPECT_FALSE(Missing(before["Gate/EnemyArrow"]));
    EXPECT_FALSE(Missing(before["Target/EnemyArrow"]));
    const OrderedJson& after = snapshots[1]["watch"];
    const struct {
        const char* kind;
        float x;
    } shooters[] = {{"Archer", 4.3f}, {"SkeletonArcher", -4.2f}, {"Warrior", 4.3f}};
    for (const auto& s : shooters) {
        SCOPED_TRACE(s.kind);
        ASSERT_FALSE(Missing(before[s.kind]));
        EXPECT_TRUE(Missing(after[s.kind]));
        const OrderedJson& ragdoll = after[std::string(s.kind) + "Ragdoll"];
        ASSERT_FALSE(Missing(ragdoll));
        EXPECT_NEAR(X(ragdoll), s.x, 0.05f);  // where it stood
    }
    EXPECT_FALSE(Heard(r, "SE_Die"));
    EXPECT_EQ(r.report["classic"]["walker"]["isClear"], true);
}

TEST(ShooterSandbox, BurningTheGateFirstLetsTheArchersBoltKillTheWalker) {
    const ScenarioResult r = PlayFile("shooter_gate_first.json");
    ASSERT_PASSED(r);
    EXPECT_TRUE(Heard(r, "SE_Die"));
}

// Takes every shooter but `keep` out of the stage, with their holders and weights.
void KeepOnly(OrderedJson& children, const std::string& keep) {
    for (const char* shooter : {"Archer", "SkeletonArcher", "Warrior"}) {
        if (keep == shooter) continue;
        for (const char* part : {"", "Holder", "Weight"}) Remove(children, std::string(shooter) + part);
    }
}

// A shot as its body shows it: held completely still from its start until the projectile leaves.
struct Shot {
    int start, release;  // frames counted from the first snapshot
};

std::vector<Shot> Shots(const ScenarioResult& r, const std::string& kind) {
    std::vector<Shot> out;
    bool held = false;
    int i = 0;
    for (const OrderedJson& s : Timeline(r, kind)) {
        const OrderedJson body = Fields(s, "Rigidbody");
        bool now = false;
        if (body.is_object())
            for (const auto& c : body["constraints"]) now = now || c == "FreezePositionX";
        if (now && !held) out.push_back({i, -1});
        if (!now && held) out.back().release = i;
        held = now;
        ++i;
    }
    return out;
}

TEST(ShooterSandbox, TheSkeletonArcherShootsVolleysOfThreeThenCastsAndPauses) {
    const EditedStage stage(kShooterStage,
                            [](OrderedJson& children) { KeepOnly(children, "SkeletonArcher"); });
    const std::string hand = "SkeletonArcher/Rig/Body/Arm_R/Hand_R";
    const ScenarioResult r =
        Play(FromTheStart("ShooterSandbox", 660, {"SkeletonArcher", "EnemyArrow", hand}), stage.path());
    ASSERT_PASSED(r);
    const std::vector<Shot> shots = Shots(r, "SkeletonArcher");
    ASSERT_GE(shots.size(), 4u);
    // 0, 2 and 4 s after it first stood, then 9.5 s (5.5 s after the last of the volley).
    const int first = shots[0].start;
    EXPECT_EQ(shots[1].start - first, 120);
    EXPECT_EQ(shots[2].start - first, 240);
    EXPECT_EQ(shots[3].start - first, 570);
    // Each arrow leaves 0.35 s after its shot started, the first as the body is let go.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(shots[i].release - shots[i].start, 21) << i;
    const std::vector<int> arrows = Appearances(r, "EnemyArrow");
    ASSERT_FALSE(arrows.empty());
    EXPECT_EQ(arrows[0], shots[0].release);
    // "Cast Spell" raises its right hand above its shoulder, 2 s after the third shot (6 s), and
    // no shot does.
    const std::vector<OrderedJson> hands = Timeline(r, hand);
    std::optional<int> raised;
    for (std::size_t i = 0; i < hands.size(); ++i)
        if (!raised && !Missing(hands[i]) && Y(hands[i]) > 1.0f + 1.37f + 0.3f) raised = static_cast<int>(i);
    ASSERT_TRUE(raised);
    EXPECT_GE(*raised - first, 360);
    EXPECT_LE(*raised - first, 360 + 30);
}

struct RhythmCase {
    const char* kind;
    const char* projectile;
    int windUpFrames;
};

class ShooterRhythmTest : public ::testing::TestWithParam<RhythmCase> {};

TEST_P(ShooterRhythmTest, OneShotEveryTwoSecondsLeavingAfterItsWindUpTowardsTheWayItFaces) {
    const RhythmCase& c = GetParam();
    const EditedStage stage(kShooterStage, [&c](OrderedJson& children) { KeepOnly(children, c.kind); });
    const ScenarioResult r = Play(FromTheStart("ShooterSandbox", 420, {c.kind, c.projectile}), stage.path());
    ASSERT_PASSED(r);
    const std::vector<Shot> shots = Shots(r, c.kind);
    ASSERT_GE(shots.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(shots[i].start - shots[i - 1].start, 120) << i;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(shots[i].release - shots[i].start, c.windUpFrames) << i;
    // Both face left: the projectile appears as the body is let go and leaves towards -x.
    const std::vector<int> appearances = Appearances(r, c.projectile);
    ASSERT_FALSE(appearances.empty());
    const int at = appearances[0];
    EXPECT_EQ(at, shots[0].release);
    const std::vector<OrderedJson> flight = Timeline(r, c.projectile);
    ASSERT_FALSE(Missing(flight[static_cast<std::size_t>(at + 2)]));
    EXPECT_LT(X(flight[static_cast<std::size_t>(at + 2)]), X(flight[static_cast<std::size_t>(at)]) - 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShooterRhythmTest,
                         ::testing::Values(RhythmCase{"Archer", "EnemyArrow", 42},
                                           RhythmCase{"Warrior", "EnemyHammer", 21}),
                         [](const auto& p) { return std::string(p.param.kind); });

TEST(ShooterSandbox, TheArchersTimerWaitsForTheGround) {
    // Placed 1.5 above its floor, it falls first; its first shot starts when it reaches the ground.
    const EditedStage stage(kShooterStage, [](OrderedJson& children) {
        KeepOnly(children, "Archer");
        Remove(children, "ArcherHolder");
        Remove(children, "ArcherWeight");
        Child(children, "Archer")["transform"]["position"][1] = -0.5;
    });
    const ScenarioResult r = Play(FromTheStart("ShooterSandbox", 140, {"Archer"}), stage.path());
    ASSERT_PASSED(r);
    const std::vector<OrderedJson> t = Timeline(r, "Archer");
    const std::vector<Shot> shots = Shots(r, "Archer");
    ASSERT_FALSE(shots.empty());
    // Until its ground probe meets the floor it falls and does not shoot.
    ASSERT_GT(shots[0].start, 10);
    EXPECT_GT(Y(t[static_cast<std::size_t>(shots[0].start - 10)]), -1.7f);
    EXPECT_LT(Y(t[static_cast<std::size_t>(shots[0].start)]), -1.6f);
}

TEST(ShooterSandbox, ArchersFacingEachOtherOnOneLaneShootOn) {
    // A second archer on the walker's floor faces the first: their first arrows meet head-on
    // between them, in flight, and must not stick in each other.
    const EditedStage stage(kShooterStage, [](OrderedJson& children) {
        KeepOnly(children, "Archer");
        OrderedJson other = Child(children, "Archer");
        other["name"] = "OtherArcher";
        other["transform"]["position"] = {0.5, -2, 0};
        other["transform"]["rotation"] = {0, 90, 0};
        children.push_back(other);
    });
    const ScenarioResult r = Play(OrderedJson::parse(R"({"stage": "ShooterSandbox", "steps": [{"seconds": 5}],
        "watch": ["Archer", "OtherArcher", "Archer/EnemyArrow", "OtherArcher/EnemyArrow"]})"),
                                  stage.path());
    ASSERT_PASSED(r);
    // Each has been struck by the other's arrows, which stick in it where they hit: the tip (0.45
    // ahead of the arrow's origin) at the face of its capsule (0.4 round its centre).
    const OrderedJson& watch = r.report["watch"];
    const struct {
        const char* archer;
        float towards;  // the way the arrows striking it fly
    } struck[] = {{"Archer", 1.0f}, {"OtherArcher", -1.0f}};
    for (const auto& s : struck) {
        SCOPED_TRACE(s.archer);
        const OrderedJson& archer = watch[s.archer];
        const OrderedJson& arrow = watch[std::string(s.archer) + "/EnemyArrow"];
        ASSERT_FALSE(Missing(archer));
        ASSERT_FALSE(Missing(arrow));
        EXPECT_NEAR(X(arrow) + s.towards * 0.45f, X(archer) - s.towards * 0.4f, 0.1f);
    }
}

class ThinGateTest : public ::testing::TestWithParam<float> {};

TEST_P(ThinGateTest, StopsTheArchersBoltAtItsFaceAndTheWalkerBehindLives) {
    // The gate, this thick, stands just in front of the pacing walker; an arrow flies 1 a step.
    const float thickness = GetParam();
    constexpr float kBack = -3.4f;  // the gate's face on the walker's side
    const float face = kBack + thickness;
    const EditedStage stage(kShooterStage, [&](OrderedJson& children) {
        KeepOnly(children, "Archer");
        OrderedJson& gate = Child(children, "Gate");
        gate["transform"]["position"][0] = kBack + thickness / 2;
        gate["transform"]["scale"][0] = thickness;
    });
    const ScenarioResult r = Play(OrderedJson::parse(R"({"stage": "ShooterSandbox", "steps": [{"seconds": 5}],
        "watch": ["Gate/EnemyArrow"]})"),
                                  stage.path());
    ASSERT_PASSED(r);
    EXPECT_FALSE(Heard(r, "SE_Die"));
    EXPECT_EQ(r.report["classic"]["walker"]["isGameOver"], false);
    const OrderedJson& arrow = r.report["watch"]["Gate/EnemyArrow"];
    ASSERT_FALSE(Missing(arrow));
    // Flying left, its box reaches 0.45 ahead of its origin: that tip rests at the struck face.
    EXPECT_NEAR(X(arrow) - 0.45f, face, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Thicknesses, ThinGateTest, ::testing::Values(0.6f, 0.7f, 0.8f),
                         [](const auto& p) { return "Tenths" + std::to_string(std::lround(p.param * 10)); });

TEST(ShooterSandbox, TwoRunsGiveIdenticalReports) {
    const ScenarioResult first = PlayFile("shooter_solved.json");
    const ScenarioResult second = PlayFile("shooter_solved.json");
    ASSERT_PASSED(first);
    EXPECT_EQ(first.report.dump(), second.report.dump());
}

struct BadShooterField {
    const char* name;
    const char* object;
    const char* component;
    const char* field;
    const char* value;  // JSON
};

class ShooterBadDataTest : public ::testing::TestWithParam<BadShooterField> {};

TEST_P(ShooterBadDataTest, IsRefusedAtLoadNamingTheObjectAndField) {
    const BadShooterField& c = GetParam();
    const EditedStage bad(kShooterStage, [&c](OrderedJson& children) {
        SetField(children, c.object, c.component, c.field, OrderedJson::parse(c.value));
    });
    const ScenarioResult r =
        Play(OrderedJson::parse(R"({"stage": "ShooterSandbox", "steps": [{"frames": 30}]})"), bad.path());
    ASSERT_PASSED(r);
    EXPECT_TRUE(LogNames(r, "ShooterSandbox", c.object, c.field)) << r.report["log"].dump(1);
    EXPECT_TRUE(r.report["classic"]["walker"].is_null());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShooterBadDataTest,
    ::testing::Values(
        BadShooterField{"UnknownProjectile", "Archer", "EnemyManagerArcher", "enemyWeapon",
                        R"("Enemy/Nothing")"},
        BadShooterField{"SpawnPointNotThere", "SkeletonArcher", "EnemyManagerSkeletonArcher", "arrowPos",
                        R"({"ref": 99})"},
        BadShooterField{"UnknownSide", "Warrior", "EnemyManagerWarrior", "_throwDirection", R"("UP")"},
        BadShooterField{"PowerNotANumber", "Warrior", "EnemyManagerWarrior", "_addPower", R"("strong")"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ew
