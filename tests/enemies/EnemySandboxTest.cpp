// The enemy core end to end: the enemy sandbox stage played headless through the scenario runner.
// A guard stands on the right under a spike weight resting on a fire block; a burnable wall
// between it and the walker hides the walker; a patroller walks a shelf above. The scenarios tap
// the blocks in one order or the other; the tests read the watched objects of the report, and
// snapshots taken after every frame where the timing matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EnemyScenarioSupport.h"

namespace ew {
namespace {

using namespace enemy_test;  // NOLINT(google-build-using-namespace): the shared scenario helpers

const fs::path kSandbox = kStages / "enemy_sandbox.json";
constexpr const char* kGuard = "Guard";
constexpr const char* kHeldWeapon = "Guard/Rig/Body/Arm_R/Hand_R/Weapon";

// The guard's life, frame by frame, from a run of FrameByFrame watching kGuard and kHeldWeapon.
struct GuardTimeline {
    std::optional<long> sighted;   // frame at which isWeponThrow was first set
    std::optional<long> released;  // frame at which the weapon first left the hand of a living guard
    std::optional<long> died;      // frame at which the guard was first gone
    int releases = 0;
    std::vector<float> xWindingUp;             // the guard's x on each frame from the sighting to the release
    std::vector<std::string> movesAfterwards;  // its _moveDirection on each frame from the sighting on
};

GuardTimeline ReadGuard(const ScenarioResult& r) {
    GuardTimeline t;
    bool held = true;
    for (const auto& snapshot : r.report["snapshots"]) {
        const long frame = snapshot["frame"].get<long>();
        const OrderedJson& guard = snapshot["watch"][kGuard];
        if (Missing(guard)) {
            if (!t.died) t.died = frame;
            continue;
        }
        if (!t.sighted && Fields(guard, "EnemyManager")["isWeponThrow"] == true) t.sighted = frame;
        const bool nowHeld = !Missing(snapshot["watch"][kHeldWeapon]);
        if (t.sighted) t.movesAfterwards.push_back(Fields(guard, "EnemyManager")["_moveDirection"]);
        if (t.sighted && nowHeld) t.xWindingUp.push_back(X(guard));
        if (held && !nowHeld) {
            ++t.releases;
            if (!t.released) t.released = frame;
        }
        held = nowHeld;
    }
    return t;
}

TEST(EnemySandbox, DroppingTheWeightFirstLeavesARagdollAndTheWalkerClears) {
    const ScenarioResult r = PlayFile("sandbox_solved.json");
    ASSERT_PASSED(r);
    const auto& snapshots = r.report["snapshots"];
    ASSERT_EQ(snapshots.size(), 2u);
    // Three seconds of the walker pacing in the guard's line of sight behind the wall: not seen.
    EXPECT_EQ(Fields(snapshots[0]["watch"][kGuard], "EnemyManager")["isWeponThrow"], false);
    const OrderedJson& afterDrop = snapshots[1]["watch"];
    EXPECT_TRUE(Missing(afterDrop[kGuard]));
    ASSERT_FALSE(Missing(afterDrop["EnemyRagdoll"]));
    EXPECT_NEAR(X(afterDrop["EnemyRagdoll"]), 4.5f, 1e-3f);  // where the guard stood
    EXPECT_NEAR(afterDrop["EnemyRagdoll"]["position"][1].get<float>(), -2.0f, 0.05f);
    EXPECT_FALSE(Heard(r, "SE_Die"));
    EXPECT_EQ(r.report["classic"]["walker"]["isClear"], true);
}

TEST(EnemySandbox, BurningTheWallFirstLetsTheGuardsWeaponKillTheWalker) {
    const ScenarioResult r = PlayFile("sandbox_wall_burnt_first.json");
    ASSERT_PASSED(r);
    EXPECT_TRUE(Heard(r, "SE_Die"));
    // The walker was seen on the left although the right wall is nearer on the other side.
    const OrderedJson guard = Fields(r.report["watch"][kGuard], "EnemyManager");
    EXPECT_EQ(guard["isWeponThrow"], true);
    EXPECT_EQ(guard["_moveDirection"], "NONE");
    EXPECT_EQ(guard["_throwDirection"], "LEFT");
    // The weapon, released under the stage root, vanished where it met the walker.
    const OrderedJson& weapon = r.report["watch"]["Weapon"];
    ASSERT_FALSE(Missing(weapon));
    EXPECT_EQ(weapon["active"], false);
    EXPECT_EQ(Fields(weapon, "Weapon")["throwCmp"], true);
    // It stopped at the walker's side, who had walked on into the burnt wall's place (-2.5 to -1.5).
    EXPECT_LT(X(weapon), -1.0f);
}

// A copy of the assets whose sandbox stage the edit has changed.
class EditedSandbox : public EditedStage {
public:
    explicit EditedSandbox(const std::function<void(OrderedJson& children)>& edit)
        : EditedStage("enemy_sandbox.json", edit) {}
};


struct WindUpCase {
    const char* name;
    bool canMove;
    long frames;  // from the sighting to the release, at 60 frames a second
};

class EnemyWindUpTest : public ::testing::TestWithParam<WindUpCase> {};

TEST_P(EnemyWindUpTest, TheGuardWindsUpThrowsOnceAndStaysPut) {
    const WindUpCase& c = GetParam();
    std::optional<EditedSandbox> walking;
    if (c.canMove)
        walking.emplace(
            [](OrderedJson& children) { SetField(children, kGuard, "EnemyManager", "_canMove", true); });
    // Up to the tap on the wall, then frame by frame until well after the throw.
    const ScenarioResult r =
        Play(FrameByFrame("sandbox_wall_burnt_first.json", 5, 150, {kGuard, kHeldWeapon}),
             walking ? std::optional<fs::path>(walking->path()) : std::nullopt);
    ASSERT_PASSED(r);
    const GuardTimeline t = ReadGuard(r);
    ASSERT_TRUE(t.sighted && t.released);
    EXPECT_EQ(*t.released - *t.sighted, c.frames);
    EXPECT_EQ(t.releases, 1);
    EXPECT_FALSE(t.died);
    // Held still for the wind-up, and walking no more from the sighting on.
    ASSERT_EQ(t.xWindingUp.size(), static_cast<std::size_t>(c.frames));
    for (float x : t.xWindingUp) EXPECT_FLOAT_EQ(x, t.xWindingUp.front());
    ASSERT_GT(t.movesAfterwards.size(), static_cast<std::size_t>(c.frames + 30));
    for (const std::string& move : t.movesAfterwards) EXPECT_EQ(move, "NONE");
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyWindUpTest,
                         ::testing::Values(WindUpCase{"Standing", false, 24},
                                           WindUpCase{"Walking", true, 42}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(EnemySandbox, AWeaponThatMissesTheWalkerVanishesTwoSecondsAfterItHitsTheWall) {
    // The guard stands 1.3 higher on a block (where the weight was): its sight still grazes the
    // walker's head, but its weapon flies over it into the left wall.
    const EditedSandbox raised([](OrderedJson& children) {
        for (const char* gone : {"SpikeWeight", "WeightHolder"})
            children.erase(std::find(children.begin(), children.end(), Child(children, gone)));
        Child(children, kGuard)["transform"]["position"][1] = -0.7;
        children.push_back(OrderedJson::parse(R"({"name": "GuardBlock", "layer": "Stage",
            "transform": {"position": [4.5, -1.35, 0], "scale": [1.2, 1.3, 2]},
            "components": [{"type": "BoxCollider"}, {"type": "ModelInstance", "model": "Stage/Floor"}]})"));
    });
    const ScenarioResult r =
        Play(FrameByFrame("sandbox_wall_burnt_first.json", 5, 240, {kGuard, kHeldWeapon, "Weapon"}),
             raised.path());
    ASSERT_PASSED(r);
    const GuardTimeline t = ReadGuard(r);
    ASSERT_TRUE(t.released);
    std::optional<long> atWall, hidden;
    for (const auto& snapshot : r.report["snapshots"]) {
        const long frame = snapshot["frame"].get<long>();
        const OrderedJson& weapon = snapshot["watch"]["Weapon"];
        if (frame < *t.released || Missing(weapon)) continue;
        if (!atWall && X(weapon) < -4.4f) atWall = frame;  // the wall's face is at x -5
        if (!hidden && weapon["active"] == false) hidden = frame;
    }
    ASSERT_TRUE(atWall && hidden);
    // 2 s from the first contact, which is at the wall (within a frame of it coming near).
    EXPECT_GE(*hidden - *atWall, 120 - 2);
    EXPECT_LE(*hidden - *atWall, 120 + 2);
    EXPECT_FALSE(Heard(r, "SE_Die"));
}

TEST(EnemySandbox, AWeightLandingDuringTheWindUpKillsTheGuardBeforeItThrows) {
    const ScenarioResult r =
        Play(FrameByFrame("sandbox_trap_during_wind_up.json", 7, 90, {kGuard, kHeldWeapon, "EnemyRagdoll"}));
    ASSERT_PASSED(r);
    const GuardTimeline t = ReadGuard(r);
    ASSERT_TRUE(t.sighted && t.died);
    EXPECT_LT(*t.died - *t.sighted, 24);
    EXPECT_EQ(t.releases, 0);
    const OrderedJson& last = r.report["snapshots"].back()["watch"];
    ASSERT_FALSE(Missing(last["EnemyRagdoll"]));
    EXPECT_NEAR(X(last["EnemyRagdoll"]), 4.5f, 1e-3f);
    // With the guard gone, the full scenario goes on to the goal.
    const ScenarioResult whole = PlayFile("sandbox_trap_during_wind_up.json");
    ASSERT_PASSED(whole);
    EXPECT_FALSE(Heard(whole, "SE_Die"));
}

TEST(EnemySandbox, ThePatrollerTurnsOneStepAfterItsWallProbeHits) {
    const ScenarioResult r = Play(FrameByFrame("sandbox_solved.json", 4, 360, {"Patroller"}));
    ASSERT_PASSED(r);
    // The shelf runs from the left wall (x -5) to a wall at x 0.6; the probe reaches 0.7 ahead, and
    // the step in which it first hits still moves the patroller on by up to one step's travel.
    float lo = 1e9f, hi = -1e9f;
    int turns = 0;
    std::string direction;
    for (const auto& snapshot : r.report["snapshots"]) {
        const OrderedJson& p = snapshot["watch"]["Patroller"];
        lo = std::min(lo, X(p));
        hi = std::max(hi, X(p));
        const std::string now = Fields(p, "EnemyManager")["_moveDirection"].get<std::string>();
        if (!direction.empty() && now != direction) ++turns;
        direction = now;
    }
    EXPECT_GE(turns, 2);
    constexpr float kStepTravel = 3.0f / 60.0f;
    EXPECT_GE(hi, 0.6f - 0.7f);
    EXPECT_LE(hi, 0.6f - 0.7f + 2 * kStepTravel);
    EXPECT_LE(lo, -5.0f + 0.7f);
    EXPECT_GE(lo, -5.0f + 0.7f - 2 * kStepTravel);
}

TEST(EnemySandbox, ArrowsStopOrStickWhereTheyStrike) {
    // Two arrows dropped onto the floor beside the walker's way: one with Arrow on its tip (a
    // child collider of its body), one with Arrow2 on its body.
    const EditedSandbox arrows([](OrderedJson& children) {
        children.push_back(
            OrderedJson::parse(R"({"name": "StoppingArrow", "transform": {"position": [1, -0.5, 0]},
            "components": [{"type": "Rigidbody", "mass": 0.2}],
            "children": [{"name": "Tip", "components": [{"type": "BoxCollider", "size": [0.1, 0.6, 0.1]},
                                                        {"type": "Arrow"}]}]})"));
        children.push_back(
            OrderedJson::parse(R"({"name": "StickingArrow", "transform": {"position": [0, -0.5, 0]},
            "components": [{"type": "Rigidbody", "mass": 0.2}, {"type": "BoxCollider", "size": [0.1, 0.6, 0.1]},
                           {"type": "Arrow2"}]})"));
    });
    const ScenarioResult r = Play(OrderedJson::parse(R"({"stage": "EnemySandbox",
        "watch": ["StoppingArrow", "GroundLeft/StickingArrow"],
        "steps": [{"until": "classic.walker != null", "max_frames": 240}, {"seconds": 2}]})"),
                                  arrows.path());
    ASSERT_PASSED(r);
    const OrderedJson& stopped = r.report["watch"]["StoppingArrow"];
    EXPECT_EQ(Fields(stopped, "Rigidbody")["isKinematic"], true);
    // Stopped where it struck: within one step's fall (about 0.09 here) of resting on the floor.
    EXPECT_NEAR(stopped["position"][1].get<float>(), -2.0f + 0.3f, 0.1f);
    const OrderedJson& stuck = r.report["watch"]["GroundLeft/StickingArrow"];
    ASSERT_FALSE(Missing(stuck));
    EXPECT_TRUE(Fields(stuck, "Rigidbody").is_null());  // its body is gone
}

TEST(EnemySandbox, TwoRunsGiveIdenticalReports) {
    const ScenarioResult first = PlayFile("sandbox_wall_burnt_first.json");
    const ScenarioResult second = PlayFile("sandbox_wall_burnt_first.json");
    ASSERT_PASSED(first);
    EXPECT_EQ(first.report.dump(), second.report.dump());
}

struct BadField {
    const char* name;
    const char* object;     // path below the stage root
    const char* component;  // type
    const char* field;
    const char* value;  // JSON
};

class EnemyBadDataTest : public ::testing::TestWithParam<BadField> {};

TEST_P(EnemyBadDataTest, IsRefusedAtLoadNamingTheObjectAndField) {
    const BadField& c = GetParam();
    const EditedSandbox bad([&c](OrderedJson& children) {
        SetField(children, c.object, c.component, c.field, OrderedJson::parse(c.value));
    });
    const ScenarioResult r =
        Play(OrderedJson::parse(R"({"stage": "EnemySandbox", "steps": [{"frames": 30}]})"), bad.path());
    ASSERT_PASSED(r);
    const std::string where = "object 'EnemySandbox/" + std::string(c.object) + "'";
    const std::string field = "field '" + std::string(c.field) + "'";
    bool named = false;
    for (const auto& line : r.report["log"]) {
        const std::string text = line.get<std::string>();
        named = named || (text.find(where) != std::string::npos && text.find(field) != std::string::npos);
    }
    EXPECT_TRUE(named) << r.report["log"].dump(1);
    EXPECT_TRUE(r.report["classic"]["walker"].is_null());  // nothing of the stage was built
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyBadDataTest,
    ::testing::Values(
        BadField{"WeaponWithoutWeapon", kGuard, "EnemyManager", "enemyWeapon", R"({"ref": 11})"},
        BadField{"UnknownLayer", kGuard, "EnemyManager", "stageLayer", R"(["Stgae"])"},
        BadField{"UnknownDirection", kGuard, "EnemyManager", "_moveDirection", R"("UP")"},
        BadField{"UnknownRagdoll", kGuard, "EnemyManager", "enemyRagdoll", R"("Enemy/Nothing")"},
        BadField{"SpeedNotANumber", kGuard, "EnemyManager", "_moveSpeed", R"("fast")"},
        BadField{"OwnerNotThere", kHeldWeapon, "Weapon", "enemy", R"({"ref": 99})"}),
    [](const auto& p) { return std::string(p.param.name); });

// The stage places the enemies from the prefab Enemy/Enemy: only their placement, ids and the
// enemy component's _canMove are their own, and no enemy is written out as a copy.
TEST(EnemySandboxData, TheEnemiesArePlacedFromTheEnemyPrefab) {
    const OrderedJson sandbox = ReadJson(kSandbox);
    std::vector<std::string> placed;
    for (const auto& object : sandbox["objects"][0]["children"]) {
        EXPECT_NE(object.value("tag", ""), "EnemyBody") << object["name"] << " is a copy";
        if (object.value("prefab", "") != "Enemy/Enemy") continue;
        placed.push_back(object["name"]);
        for (const auto& o : object.value("overrides", OrderedJson::array())) {
            EXPECT_EQ(o.value("type", ""), "EnemyManager") << o.dump();
            for (const auto& [key, v] : o.items()) EXPECT_TRUE(key == "type" || key == "_canMove") << key;
        }
    }
    EXPECT_EQ(placed, (std::vector<std::string>{"Patroller", "Guard"}));
}

}  // namespace
}  // namespace ew
