// The flyers end to end on their sandbox stage: the walker paces behind a gate while the witch
// hovers at its height over the goal, between the gate and a door with upright spikes behind it;
// above a shelf the crow flies and drops its attack, before another door with spikes. The tests read
// the watched objects of the reports, frame by frame for the hover and the rhythms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "EnemyScenarioSupport.h"

namespace ew {
namespace {

using namespace enemy_test;  // NOLINT(google-build-using-namespace): the shared scenario helpers

constexpr const char* kFlyerStage = "flyer_sandbox.json";
constexpr float kWitchCentre = -1.5f, kWitchHeight = 0.25f;
constexpr float kCrowCentre = 2.6f, kCrowHeight = 0.5f;

TEST(FlyerSandbox, OpeningTheDoorsFirstSendsBothFlyersIntoTheSpikesAndTheWalkerClears) {
    const ScenarioResult r = PlayFile("flyer_solved.json");
    ASSERT_PASSED(r);
    const auto& snapshots = r.report["snapshots"];
    ASSERT_EQ(snapshots.size(), 2u);
    const OrderedJson& before = snapshots[0]["watch"];
    EXPECT_FALSE(Missing(before["Witch"]));
    EXPECT_FALSE(Missing(before["Crow"]));
    EXPECT_FALSE(Missing(before["CrowDrop"]));  // it drops on the shelf meanwhile
    const OrderedJson& after = snapshots[1]["watch"];
    EXPECT_TRUE(Missing(after["Witch"]));
    EXPECT_TRUE(Missing(after["Crow"]));
    EXPECT_NEAR(X(after["WitchRagdoll"]), 3.1f, 0.3f);  // by its spikes
    EXPECT_NEAR(X(after["CrowRagdoll"]), 3.1f, 0.3f);
    EXPECT_FALSE(Heard(r, "SE_Die"));
    EXPECT_EQ(r.report["classic"]["walker"]["isClear"], true);
}

TEST(FlyerSandbox, AllFlyersHoverInPhaseOnTheGamesTimeAndTheWitchFlipsAtWalls) {
    const ScenarioResult r = Play(FromTheStart("FlyerSandbox", 260, {"Witch", "Crow"}));
    ASSERT_PASSED(r);
    const std::vector<OrderedJson> witch = Timeline(r, "Witch"), crow = Timeline(r, "Crow");
    int seen = 0, flips = 0;
    float lo = 1e9f, hi = -1e9f;
    std::string direction;
    for (std::size_t i = 0; i < witch.size(); ++i) {
        if (Missing(witch[i]) || Missing(crow[i])) continue;
        ++seen;
        const float w = (Y(witch[i]) - kWitchCentre) / kWitchHeight;
        const float c = (Y(crow[i]) - kCrowCentre) / kCrowHeight;
        EXPECT_NEAR(w, c, 1e-3f) << i;  // the same phase of the same wave
        EXPECT_LE(std::abs(w), 1.0f + 1e-3f) << i;
        lo = std::min(lo, X(witch[i]));
        hi = std::max(hi, X(witch[i]));
        const std::string now = Fields(witch[i], "EnemyManagerWitch")["_moveDirection"].get<std::string>();
        if (!direction.empty() && now != direction) ++flips;
        direction = now;
    }
    ASSERT_GT(seen, 240);
    // One period of 2 s later the wave is where it was.
    for (std::size_t i = 20; i + 120 < witch.size(); i += 37)
        EXPECT_NEAR(Y(witch[i + 120]), Y(witch[i]), 1e-3f) << i;
    // Between the gate's face (x -2) and the door's (x 2.5), flipping where its probe 1.2 ahead
    // first meets either; the velocity of the step it flips in still carries it on.
    constexpr float kStepTravel = 4.0f / 60.0f;
    EXPECT_GE(flips, 2);
    EXPECT_LE(lo, -2.0f + 1.2f);
    EXPECT_GE(lo, -2.0f + 1.2f - 2 * kStepTravel);
    EXPECT_GE(hi, 2.5f - 1.2f);
    EXPECT_LE(hi, 2.5f - 1.2f + 2 * kStepTravel);
}

struct CastCase {
    const char* name;
    bool canMove;
    int windUpFrames;
};

class WitchCastTest : public ::testing::TestWithParam<CastCase> {};

TEST_P(WitchCastTest, TheWitchSeesTheWalkerStopsFlyingForGoodAndItsSpellHomesIn) {
    const CastCase& c = GetParam();
    const EditedStage stage(kFlyerStage, [&c](OrderedJson& children) {
        SetField(children, "Witch", "EnemyManagerWitch", "_canMove", c.canMove);
    });
    const ScenarioResult r = Play(FrameByFrame("flyer_gate_first.json", 5, 400, {"Witch", "WitchSpell", "SpellBurst"}), stage.path());
    ASSERT_PASSED(r);
    EXPECT_TRUE(Heard(r, "SE_Die"));
    const std::vector<OrderedJson> witch = Timeline(r, "Witch");
    std::optional<std::size_t> sighted, released;
    for (std::size_t i = 0; i < witch.size(); ++i) {
        if (Missing(witch[i])) continue;
        const OrderedJson f = Fields(witch[i], "EnemyManagerWitch");
        if (!sighted && f["isWeponThrowNow"] == true) sighted = i;
        if (sighted && !released && f["isWeponThrowNow"] == false) released = i;
    }
    ASSERT_TRUE(sighted && released);
    EXPECT_EQ(static_cast<int>(*released - *sighted), c.windUpFrames);
    // Held in the air for the cast; hovering again afterwards, but flying no more.
    for (std::size_t i = *sighted + 1; i < *released; ++i) EXPECT_FLOAT_EQ(Y(witch[i]), Y(witch[*sighted]));
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t i = *released; i < witch.size() && !Missing(witch[i]); ++i) {
        EXPECT_EQ(Fields(witch[i], "EnemyManagerWitch")["_moveDirection"], "NONE") << i;
        lo = std::min(lo, Y(witch[i]));
        hi = std::max(hi, Y(witch[i]));
    }
    EXPECT_GT(hi - lo, 0.2f);
    // The spell appears as the cast ends and closes in on the walker until it bursts there.
    const std::vector<int> spells = Appearances(r, "WitchSpell");
    ASSERT_FALSE(spells.empty());
    EXPECT_EQ(static_cast<std::size_t>(spells[0]), *released);
    EXPECT_FALSE(Appearances(r, "SpellBurst").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WitchCastTest,
                         ::testing::Values(CastCase{"Flying", true, 48}, CastCase{"Standing", false, 30}),
                         [](const auto& p) { return std::string(p.param.name); });

struct DropCase {
    const char* name;
    float attackSpan;
    int frames;  // between drops
};

class CrowDropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(CrowDropTest, TheCrowDropsEveryAttackSpanFromItsOwnPlace) {
    const DropCase& c = GetParam();
    const EditedStage stage(kFlyerStage, [&c](OrderedJson& children) {
        SetField(children, "Crow", "EnemyManagerCrow", "attackSpan", c.attackSpan);
    });
    const ScenarioResult r = Play(FromTheStart("FlyerSandbox", c.frames * 3 + 40, {"Crow", "CrowDrop"}), stage.path());
    ASSERT_PASSED(r);
    const std::vector<OrderedJson> crow = Timeline(r, "Crow"), drop = Timeline(r, "CrowDrop");
    std::optional<int> first;
    for (std::size_t i = 0; i < crow.size(); ++i)
        if (!first && !Missing(crow[i])) first = static_cast<int>(i);
    ASSERT_TRUE(first);
    // The first drop after one span (from the crow's first step, the frame it appears in).
    const std::vector<int> drops = Appearances(r, "CrowDrop");
    ASSERT_FALSE(drops.empty());
    EXPECT_NEAR(drops[0] - *first, c.frames, 1);
    const std::size_t at = static_cast<std::size_t>(drops[0]);
    EXPECT_NEAR(X(drop[at]), X(crow[at]), 0.1f);
    EXPECT_NEAR(Y(drop[at]), Y(crow[at]), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrowDropTest,
                         ::testing::Values(DropCase{"EveryTwoSeconds", 2, 120}, DropCase{"EverySecond", 1, 60}),
                         [](const auto& p) { return std::string(p.param.name); });

struct TouchCase {
    const char* name;
    const char* flyer;
    const char* tag;
    bool dies;
};

class FlyerTouchTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(FlyerTouchTest, WhatKillsAFlyerByContact) {
    const TouchCase& c = GetParam();
    const std::string flyer = c.flyer;
    // A block with the tag set in the flyer's way, off the stage layer so its probe ignores it.
    const EditedStage stage(kFlyerStage, [&c, &flyer](OrderedJson& children) {
        const float y = flyer == "Crow" ? 3.0f : -1.0f;
        children.push_back({{"name", "Touch"},
                            {"tag", c.tag},
                            {"transform", {{"position", {-1.2, y, 0}}}},
                            {"components", {{{"type", "BoxCollider"}, {"size", {0.4, 2, 1}}}}}});
    });
    const ScenarioResult r = Play(FromTheStart("FlyerSandbox", 300, {flyer}), stage.path());
    ASSERT_PASSED(r);
    const OrderedJson& last = r.report["snapshots"].back()["watch"][flyer];
    EXPECT_EQ(Missing(last), c.dies);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlyerTouchTest,
                         ::testing::Values(TouchCase{"CrowByWeapon", "Crow", "Wepon", true},
                                           TouchCase{"CrowByTrap", "Crow", "Trap", true},
                                           TouchCase{"WitchNotByWeapon", "Witch", "Wepon", false},
                                           TouchCase{"WitchByTrap", "Witch", "Trap", true},
                                           TouchCase{"CrowNotByAnUntaggedBlock", "Crow", "Untagged", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FlyerSandbox, TwoRunsGiveIdenticalReports) {
    const ScenarioResult first = PlayFile("flyer_solved.json");
    const ScenarioResult second = PlayFile("flyer_solved.json");
    ASSERT_PASSED(first);
    EXPECT_EQ(first.report.dump(), second.report.dump());
}

struct BadFlyerField {
    const char* name;
    const char* object;
    const char* component;
    const char* field;
    const char* value;  // JSON
};

class FlyerBadDataTest : public ::testing::TestWithParam<BadFlyerField> {};

TEST_P(FlyerBadDataTest, IsRefusedAtLoadNamingTheObjectAndField) {
    const BadFlyerField& c = GetParam();
    const EditedStage bad(kFlyerStage, [&c](OrderedJson& children) {
        SetField(children, c.object, c.component, c.field, OrderedJson::parse(c.value));
    });
    const ScenarioResult r =
        Play(OrderedJson::parse(R"({"stage": "FlyerSandbox", "steps": [{"frames": 30}]})"), bad.path());
    ASSERT_PASSED(r);
    EXPECT_TRUE(LogNames(r, "FlyerSandbox", c.object, c.field)) << r.report["log"].dump(1);
    EXPECT_TRUE(r.report["classic"]["walker"].is_null());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlyerBadDataTest,
    ::testing::Values(BadFlyerField{"NoHoverPeriod", "Witch", "EnemyManagerWitch", "roundTime", "0"},
                      BadFlyerField{"NegativeHoverPeriod", "Crow", "EnemyManagerCrow", "roundTime", "-2"},
                      BadFlyerField{"NegativeSpan", "Crow", "EnemyManagerCrow", "attackSpan", "-1"},
                      BadFlyerField{"UnknownSpell", "Witch", "EnemyManagerWitch", "effectWitch", R"("Enemy/Nothing")"},
                      BadFlyerField{"WandNotThere", "Witch", "EnemyManagerWitch", "enemyWeapon", R"({"ref": 99})"},
                      BadFlyerField{"UnknownDrop", "Crow", "EnemyManagerCrow", "attackEffect", R"("Enemy/Nothing")"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ew
