// The standing swordsman end to end on its sandbox stage: the walker paces behind a gate; the death
// knight stands just behind its path, facing the room, its sword across the path, with a spike
// weight above it on a burnable holder. The tests read the watched objects of the reports, frame by
// frame for the attack rhythm.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "EnemyScenarioSupport.h"

namespace ew {
namespace {

using namespace enemy_test;  // NOLINT(google-build-using-namespace): the shared scenario helpers

constexpr const char* kSwordsmanStage = "swordsman_sandbox.json";
constexpr const char* kSword = "DeathKnight/Rig/Body/Arm_R/Hand_R/Weapon";

bool CapsuleEnabled(const OrderedJson& knight) {
    for (const auto& c : knight["components"])
        if (c["type"] == "CapsuleCollider") return c["enabled"].get<bool>();
    return false;
}

TEST(SwordsmanSandbox, DroppingTheWeightFirstKillsTheKnightWhereItStandsAndTheWalkerClears) {
    const ScenarioResult r = PlayFile("swordsman_solved.json");
    ASSERT_PASSED(r);
    const auto& snapshots = r.report["snapshots"];
    ASSERT_EQ(snapshots.size(), 2u);
    const OrderedJson& before = snapshots[0]["watch"]["DeathKnight"];
    EXPECT_EQ(Fields(before, "EnemyManagerDeathKnight")["_isDie"], false);
    EXPECT_TRUE(CapsuleEnabled(before));
    // It leaves no ragdoll: it stays where it stood, dead, its capsule gone.
    const OrderedJson& after = snapshots[1]["watch"]["DeathKnight"];
    ASSERT_FALSE(Missing(after));
    EXPECT_EQ(Fields(after, "EnemyManagerDeathKnight")["_isDie"], true);
    EXPECT_FALSE(CapsuleEnabled(after));
    EXPECT_NEAR(X(after), 1.0f, 1e-3f);
    EXPECT_FALSE(Heard(r, "SE_Die"));
    EXPECT_EQ(r.report["classic"]["walker"]["isClear"], true);
}

TEST(SwordsmanSandbox, BurningTheGateFirstWalksTheWalkerIntoTheSword) {
    const ScenarioResult r = PlayFile("swordsman_gate_first.json");
    ASSERT_PASSED(r);
    EXPECT_TRUE(Heard(r, "SE_Die"));
}

// Snapshots at which the knight's attack timer was set back: the frames its attacks started.
std::vector<int> AttackStarts(const std::vector<OrderedJson>& knight) {
    std::vector<int> out;
    std::optional<float> last;
    for (std::size_t i = 0; i < knight.size(); ++i) {
        if (Missing(knight[i])) continue;
        const float now = Fields(knight[i], "EnemyManagerDeathKnight")["attackTimeLeft"].get<float>();
        // Until it starts, the timer reads 0; it is first set to the span there, not by an attack.
        if (last && *last > 0 && now > *last + 0.5f) out.push_back(static_cast<int>(i));
        last = now;
    }
    return out;
}

struct KnightRhythmCase {
    const char* name;
    float attackSpan;
    int frames;
};

class DeathKnightRhythmTest : public ::testing::TestWithParam<KnightRhythmCase> {};

TEST_P(DeathKnightRhythmTest, ItSwingsEveryAttackSpanTheFirstAfterOneSpan) {
    const KnightRhythmCase& c = GetParam();
    const EditedStage stage(kSwordsmanStage, [&c](OrderedJson& children) {
        SetField(children, "DeathKnight", "EnemyManagerDeathKnight", "attackSpan", c.attackSpan);
    });
    const ScenarioResult r = Play(FromTheStart("SwordsmanSandbox", c.frames * 4 + 30, {"DeathKnight", kSword}), stage.path());
    ASSERT_PASSED(r);
    const std::vector<OrderedJson> knight = Timeline(r, "DeathKnight"), sword = Timeline(r, kSword);
    std::optional<int> first;
    for (std::size_t i = 0; i < knight.size() && !first; ++i)
        if (!Missing(knight[i])) first = static_cast<int>(i);
    ASSERT_TRUE(first);
    const std::vector<int> starts = AttackStarts(knight);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_NEAR(starts[0] - *first, c.frames, 1);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], c.frames) << i;
    // Whichever attack was drawn, the sword leaves its resting height within half a second.
    const float rest = Y(sword[static_cast<std::size_t>(starts[0] - 1)]);
    for (const int start : starts) {
        float highest = -1e9f;
        for (int f = start; f < start + 30 && f < static_cast<int>(sword.size()); ++f)
            highest = std::max(highest, Y(sword[static_cast<std::size_t>(f)]));
        EXPECT_GT(highest - rest, 0.4f) << start;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeathKnightRhythmTest,
                         ::testing::Values(KnightRhythmCase{"EveryTwoSeconds", 2, 120},
                                           KnightRhythmCase{"EveryOneAndAHalf", 1.5f, 90}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SwordsmanSandbox, ADeadKnightNeverStartsAnotherAttack) {
    const ScenarioResult r = Play(FrameByFrame("swordsman_solved.json", 7, 420, {"DeathKnight"}));
    ASSERT_PASSED(r);
    const std::vector<OrderedJson> knight = Timeline(r, "DeathKnight");
    std::optional<std::size_t> died;
    for (std::size_t i = 0; i < knight.size() && !died; ++i)
        if (Fields(knight[i], "EnemyManagerDeathKnight")["_isDie"] == true) died = i;
    ASSERT_TRUE(died);
    // Its timer stands still from its death on, for far longer than a span.
    const float frozen = Fields(knight[*died], "EnemyManagerDeathKnight")["attackTimeLeft"].get<float>();
    ASSERT_GT(knight.size() - *died, 240u);
    for (std::size_t i = *died; i < knight.size(); ++i) {
        ASSERT_FALSE(Missing(knight[i]));
        EXPECT_FLOAT_EQ(Fields(knight[i], "EnemyManagerDeathKnight")["attackTimeLeft"].get<float>(), frozen) << i;
        EXPECT_FALSE(CapsuleEnabled(knight[i])) << i;
    }
}

TEST(SwordsmanSandbox, TwoRunsGiveIdenticalReports) {
    const ScenarioResult first = PlayFile("swordsman_solved.json");
    const ScenarioResult second = PlayFile("swordsman_solved.json");
    ASSERT_PASSED(first);
    EXPECT_EQ(first.report.dump(), second.report.dump());
}

struct BadKnightField {
    const char* name;
    const char* field;
    const char* value;  // JSON
};

class DeathKnightBadDataTest : public ::testing::TestWithParam<BadKnightField> {};

TEST_P(DeathKnightBadDataTest, IsRefusedAtLoadNamingTheObjectAndField) {
    const BadKnightField& c = GetParam();
    const EditedStage bad(kSwordsmanStage, [&c](OrderedJson& children) {
        SetField(children, "DeathKnight", "EnemyManagerDeathKnight", c.field, OrderedJson::parse(c.value));
    });
    const ScenarioResult r =
        Play(OrderedJson::parse(R"({"stage": "SwordsmanSandbox", "steps": [{"frames": 30}]})"), bad.path());
    ASSERT_PASSED(r);
    EXPECT_TRUE(LogNames(r, "SwordsmanSandbox", "DeathKnight", c.field)) << r.report["log"].dump(1);
    EXPECT_TRUE(r.report["classic"]["walker"].is_null());
}

INSTANTIATE_TEST_SUITE_P(Cases, DeathKnightBadDataTest,
                         ::testing::Values(BadKnightField{"NegativeSpan", "attackSpan", "-1"},
                                           BadKnightField{"SpanNotANumber", "attackSpan", R"("soon")"},
                                           BadKnightField{"UnknownLayer", "stageLayer", R"(["Stgae"])"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ew
