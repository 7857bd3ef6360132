// The stage objects end to end: each scenario opens a sandbox stage template (or a small stage of
// the tests' own), plays its taps and watches the objects; the tests read the watched state at the
// scenario's snapshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "assets/TempAssetFolder.h"
#include "foundation/TapFireTable.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "support/ScenarioPlay.h"
#include "support/StageFixture.h"

#ifndef EMBERWALK_STAGE_OBJECT_SCENARIOS
#error "EMBERWALK_STAGE_OBJECT_SCENARIOS must name the scenario folder"
#endif
#ifndef EMBERWALK_STAGE_OBJECT_FIXTURES
#error "EMBERWALK_STAGE_OBJECT_FIXTURES must name the fixture stage folder"
#endif

namespace ew {
namespace {

const std::filesystem::path kScenarios = EMBERWALK_STAGE_OBJECT_SCENARIOS;
const std::filesystem::path kStages = std::filesystem::path(EMBERWALK_ASSETS_DIR) / "stages";
const std::filesystem::path kFixtures = EMBERWALK_STAGE_OBJECT_FIXTURES;

ScenarioResult PlayFresh(const std::string& file) {
    const Scenario scenario = Scenario::Load(kScenarios / file);
    Application app(Application::HeadlessOptions(scenario, std::nullopt));
    return ScenarioRunner(app).Run(scenario);
}

// Each scenario is played once per process; the tests read the same run.
const ScenarioResult& Played(const std::string& file) {
    static std::map<std::string, ScenarioResult> runs;
    auto it = runs.find(file);
    if (it == runs.end()) it = runs.emplace(file, PlayFresh(file)).first;
    return it->second;
}

// The watched objects at the snapshot of that label (the end for "end").
const OrderedJson& At(const ScenarioResult& r, const std::string& label) {
    if (label == "end") return r.report["watch"];
    for (const OrderedJson& s : r.report["snapshots"])
        if (s.contains("label") && s["label"] == label) return s["watch"];
    static const OrderedJson none = OrderedJson::object();
    ADD_FAILURE() << "no snapshot '" << label << "'";
    return none;
}

bool Missing(const OrderedJson& object) {
    return object.contains("missing");
}

// A declared field of the first component of that type on a watched object.
OrderedJson Field(const OrderedJson& object, const std::string& type, const std::string& field) {
    if (Missing(object)) return "(missing)";
    for (const OrderedJson& c : object["components"])
        if (c["type"] == type) return c["fields"][field];
    return "(no " + type + ")";
}

// The sizes of its box colliders, in order, and whether each is enabled.
std::vector<std::pair<Vec3, bool>> Boxes(const OrderedJson& object) {
    std::vector<std::pair<Vec3, bool>> boxes;
    if (Missing(object)) return boxes;
    for (const OrderedJson& c : object["components"])
        if (c["type"] == "BoxCollider") {
            const OrderedJson& s = c["fields"]["size"];
            boxes.push_back(
                {Vec3(s[0].get<float>(), s[1].get<float>(), s[2].get<float>()), c["enabled"].get<bool>()});
        }
    return boxes;
}

Vec3 Position(const OrderedJson& object) {
    const OrderedJson& p = object["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

#define ASSERT_PLAYED(r) ASSERT_TRUE((r).passed) << (r).message << "\n" << (r).report["log"].dump()

// --- the burnables sandbox ------------------------------------------------------------------

TEST(Burnables, FirePassesByContactAfterTheDelayAndGrowthStopsWhenTheShorterTimePasses) {
    const ScenarioResult& r = Played("burnables_play.json");
    ASSERT_PLAYED(r);
    // Tapped: burning and growing; its neighbour, already inside its volume, waits out the delay.
    const OrderedJson& lit = At(r, "spread1 lit");
    EXPECT_EQ(Field(lit["Spread1"], "FireBlockSpread", "isFire"), true);
    EXPECT_EQ(Field(lit["Spread1"], "FireBlockSpread", "growing"), true);
    EXPECT_GT(Boxes(lit["Spread1"])[1].first.x, 1.0f);
    EXPECT_EQ(Field(lit["Spread2"], "FireBlockSpread", "isFire"), false);
    // Passed on through the dispatch: the second block burns, the third is not reached yet.
    const OrderedJson& caught = At(r, "spread2 caught");
    EXPECT_EQ(Field(caught["Spread2"], "FireBlockSpread", "isFire"), true);
    EXPECT_EQ(Field(caught["Spread3"], "FireBlockSpread", "isFire"), false);
    // time 0.5 < time2 1.0: at 0.5 s the width is at its end and the height stops half-way.
    const OrderedJson& grown = At(r, "spread1 grown");
    EXPECT_EQ(Field(grown["Spread1"], "FireBlockSpread", "growing"), false);
    const Vec3 volume = Boxes(grown["Spread1"])[1].first;
    EXPECT_FLOAT_EQ(volume.x, 3.0f);
    EXPECT_NEAR(volume.y, 0.8f + 0.4f * 0.5f, 0.02f);
    EXPECT_EQ(Field(grown["Spread3"], "FireBlockSpread", "isFire"), true);
    // Each burnt block is removed 1.5 s after the dispatch.
    for (const char* block : {"Spread1", "Spread2", "Spread3"})
        EXPECT_TRUE(Missing(At(r, "fallen")[block])) << block;
}

TEST(Burnables, TheFloorRemovesTheFallenCrateAndKeepsTheWalker) {
    const ScenarioResult& r = Played("burnables_play.json");
    ASSERT_PLAYED(r);
    EXPECT_FALSE(Missing(At(r, "spread1 grown")["Crate"]));
    const OrderedJson& fallen = At(r, "fallen");
    EXPECT_TRUE(Missing(fallen["Crate"]));
    ASSERT_FALSE(Missing(fallen["Anthony"]));
    EXPECT_NEAR(Position(fallen["Anthony"]).y, 1.0f, 0.05f) << "landed on the floor's row";
}

TEST(Burnables, AFurnishingBurnsWhereItWasTappedAndGoes) {
    const ScenarioResult& r = Played("burnables_play.json");
    ASSERT_PLAYED(r);
    const OrderedJson& burning = At(r, "chair burning");
    EXPECT_EQ(Field(burning["Chair"], "Interior", "isFire"), true);
    ASSERT_FALSE(Missing(burning["Chair/BlockFire"]));
    // On the chair's front face, where the tap hit it, not at the world's origin.
    const Vec3 flame = Position(burning["Chair/BlockFire"]);
    EXPECT_NEAR(flame.x, 1.6f, 0.5f);
    EXPECT_NEAR(flame.z, -0.75f, 0.05f);
    EXPECT_TRUE(Missing(At(r, "vase broken")["Chair"]));
}

TEST(Burnables, AVaseFallingOnTheSpikesIsReplacedByItsBrokenVersion) {
    const ScenarioResult& r = Played("burnables_play.json");
    ASSERT_PLAYED(r);
    EXPECT_TRUE(Missing(At(r, "chair burning")["VaseBroken"]));
    const OrderedJson& broken = At(r, "vase broken");
    EXPECT_TRUE(Missing(broken["Vase"]));
    ASSERT_FALSE(Missing(broken["VaseBroken"])) << "spawned under the stage's root";
    EXPECT_NEAR(Position(broken["VaseBroken"]).x, -4.25f, 0.05f);
}

TEST(Burnables, MovingBlocksStartByTheirSettingTurnAtTheWallsAndTheLoopGoesRound) {
    const ScenarioResult& r = Played("burnables_play.json");
    ASSERT_PLAYED(r);
    const OrderedJson& placed = At(r, "placed");
    EXPECT_EQ(Field(placed["MoverSideways"], "NoFireBlockMove", "moveDirection"), "RIGHT");  // moveConfig 1
    EXPECT_EQ(Field(placed["MoverUpDown"], "NoFireBlockMove", "moveDirection"), "DOWN");     // moveConfig 2
    const OrderedJson& started = At(r, "started");
    EXPECT_EQ(Field(started["MoverSideways"], "NoFireBlockMove", "moveDirection"), "LEFT");
    EXPECT_EQ(Field(started["MoverUpDown"], "NoFireBlockMove", "moveDirection"), "UP");
    float lowest = 100;
    for (const OrderedJson& s : r.report["snapshots"]) {
        const Vec3 side = Position(s["watch"]["MoverSideways"]);
        EXPECT_LT(side.x, 4.5f + 0.01f) << "turned before the right wall";
        EXPECT_GT(side.x, -4.5f - 0.01f) << "turned before the left wall";
        const Vec3 up = Position(s["watch"]["MoverUpDown"]);
        EXPECT_GT(up.y, 6.5f - 0.01f);
        EXPECT_LT(up.y, 10.0f + 0.01f);
        lowest = std::min(lowest, Position(s["watch"]["PathAnchor/PathBlock"]).y);
    }
    EXPECT_NEAR(lowest, 8.5f - 15.0f, 0.1f) << "the loop's lowest leg";
}

TEST(Burnables, TheHintHidesItselfAndTheStageIsCleared) {
    const ScenarioResult& r = Played("burnables_play.json");
    ASSERT_PLAYED(r);
    EXPECT_EQ(At(r, "placed")["TapHint"]["active"], true);
    EXPECT_EQ(At(r, "started")["TapHint"]["active"], false);
    EXPECT_EQ(r.report["classic"]["state"], "GameClear");
    const OrderedJson& heard = r.report["audio"]["heard"]["se"];
    for (const char* clip : {"SE_Burn", "SE_Break"})
        EXPECT_NE(std::find(heard.begin(), heard.end(), clip), heard.end()) << clip;
}

TEST(Burnables, AZeroTimeSetsTheVolumeAtTheStartAndItNeverGrows) {
    const ScenarioResult& r = Played("burnables_lone.json");
    ASSERT_PLAYED(r);
    for (const char* label : {"placed", "lone lit"}) {
        SCOPED_TRACE(label);
        const OrderedJson& lone = At(r, label)["LoneBlock"];
        EXPECT_EQ(Field(lone, "FireBlockSpread", "growing"), false);
        EXPECT_EQ(Field(lone, "FireBlockSpread", "countup"), 0.0);
        EXPECT_FLOAT_EQ(Boxes(lone)[1].first.x, 2.5f);  // endWidth
        EXPECT_FLOAT_EQ(Boxes(lone)[1].first.y, 0.8f);  // its start height
    }
    EXPECT_EQ(Field(At(r, "lone lit")["LoneBlock"], "FireBlockSpread", "isFire"), true);
}

TEST(Burnables, ABlockRemovedWithinTheDelayOfTouchingItsNeighbourDoesNotIgniteIt) {
    const ScenarioResult& r = Played("burnables_late.json");
    ASSERT_PLAYED(r);
    // Its volume grows slowly and meets the neighbour's side (1.5 to the right, half a block wide)
    // less than 0.2 s before its removal, 1.5 s after the tap.
    const OrderedJson& touching = At(r, "touching");
    EXPECT_EQ(Field(touching["LateSpread1"], "FireBlockSpread", "isFire"), true);
    ASSERT_EQ(Boxes(touching["LateSpread1"]).size(), 2u);
    EXPECT_GE(Boxes(touching["LateSpread1"])[1].first.x / 2, 1.5f - 0.5f);
    for (const char* label : {"touching", "gone", "later"}) {
        SCOPED_TRACE(label);
        const OrderedJson& neighbour = At(r, label)["LateSpread2"];
        ASSERT_FALSE(Missing(neighbour));
        EXPECT_EQ(Field(neighbour, "FireBlockSpread", "isFire"), false);
    }
    EXPECT_TRUE(Missing(At(r, "gone")["LateSpread1"]));
}

TEST(Burnables, AFireplaceLightsOnceForGood) {
    const ScenarioResult& r = Played("burnables_lone.json");
    ASSERT_PLAYED(r);
    const OrderedJson& placed = At(r, "placed");
    EXPECT_EQ(Field(placed["Fireplace"], "Fireplace", "_fire"), false);
    EXPECT_EQ(placed["Fireplace/Flame"]["active"], false);
    EXPECT_FALSE(Boxes(placed["Fireplace/FireVolume"])[0].second);
    for (const char* label : {"fireplace lit", "fireplace tapped again"}) {
        SCOPED_TRACE(label);
        const OrderedJson& lit = At(r, label);
        EXPECT_EQ(Field(lit["Fireplace"], "Fireplace", "_fire"), true);
        EXPECT_EQ(lit["Fireplace/Flame"]["active"], true);
        EXPECT_TRUE(Boxes(lit["Fireplace/FireVolume"])[0].second);
    }
}

// --- the candles sandbox --------------------------------------------------------------------

TEST(Candles, AWallCandleRaisesUprightWallsAndSlidesTurnedOnesOnce) {
    const ScenarioResult& r = Played("candles_play.json");
    ASSERT_PLAYED(r);
    for (const char* label : {"walls moved", "wall candle again"}) {
        SCOPED_TRACE(label);
        const OrderedJson& w = At(r, label);
        EXPECT_EQ(Position(w["GateWall"]), Vec3(0.5f, 7.5f + 3.5f, 0));   // x angle 0: up
        EXPECT_EQ(Position(w["SlideWall"]), Vec3(2.0f + 3.5f, 7.5f, 0));  // x angle 90: along x
        EXPECT_EQ(Field(w["CandleWall"], "Candle", "state"), "On");
        EXPECT_EQ(w["CandleWall/Flame"]["active"], true);
    }
}

TEST(Candles, ACageCandleOpensItsCageOntoTheStageLayer) {
    const ScenarioResult& r = Played("candles_play.json");
    ASSERT_PLAYED(r);
    EXPECT_EQ(Field(At(r, "walls moved")["GateCage"], "Birdcage", "isOpen"), false);
    const OrderedJson& open = At(r, "gate open");
    EXPECT_EQ(Field(open["GateCage"], "Birdcage", "isOpen"), true);
    EXPECT_EQ(open["GateCage"]["layer"], "Stage");
    EXPECT_EQ(open["OrderCage"]["layer"], "Default");
}

TEST(Candles, TheOrderPuzzlePutsAWrongAttemptOutAndOpensItsCageForTheRightOrder) {
    const ScenarioResult& r = Played("candles_play.json");
    ASSERT_PLAYED(r);
    struct Expect {
        const char* label;
        int currentNo, candleCnt;
        bool orderResult;
        const char *a, *b, *c;  // the candles numbered 2, 3 and 1
        bool open;
    };
    const Expect table[] = {
        {"two of three", 1, 2, false, "On", "Off", "On", false},  // 2 then 1: out of order
        {"wrong order", 0, 0, true, "Off", "Off", "Off", false},  // the third ends it: all out
        {"right order", 3, 3, true, "On", "On", "On", true},      // 1, 2, 3
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.label);
        const OrderedJson& w = At(r, e.label);
        EXPECT_EQ(Field(w["CandleOrder"], "CandleAll", "_currentNo"), e.currentNo);
        EXPECT_EQ(Field(w["CandleOrder"], "CandleAll", "_candleCnt"), e.candleCnt);
        EXPECT_EQ(Field(w["CandleOrder"], "CandleAll", "_orderResult"), e.orderResult);
        EXPECT_EQ(Field(w["CandleOrderA"], "Candle", "state"), e.a);
        EXPECT_EQ(Field(w["CandleOrderB"], "Candle", "state"), e.b);
        EXPECT_EQ(Field(w["CandleOrderC"], "Candle", "state"), e.c);
        EXPECT_EQ(Field(w["OrderCage"], "Birdcage", "isOpen"), e.open);
    }
    EXPECT_EQ(r.report["classic"]["state"], "GameClear");
}

// --- small stages of the tests' own ---------------------------------------------------------

// Plays steps on a fixture stage (fixtures/<file>, opened as NAME) after the start tap, watching
// the given objects.
ScenarioResult PlayFixture(const std::string& name, const std::string& file,
                           const std::vector<std::string>& watch, OrderedJson steps) {
    const testing_support::TempAssetFolder folder;
    testing_support::WriteAssetsWithStages(folder, {{name, kFixtures / file}});
    OrderedJson all = OrderedJson::array({{{"until", "classic.walker != null"}, {"max_frames", 240}},
                                          {{"seconds", 0.5}},
                                          {{"tap", {540, 1500}}},
                                          {{"until", "classic.state == Play"}, {"max_frames", 2}}});
    for (OrderedJson& step : steps) all.push_back(std::move(step));
    const OrderedJson scenario{{"stage", name}, {"watch", watch}, {"steps", all}};
    return testing_support::Play(Scenario::Parse(Json::parse(scenario.dump()), file), folder.Path(""));
}

// The walker comes up to a cage whose candle is lit just after the start: the door swings open
// across its way. It walks on through the cage, on its own plane, to the goal.
TEST(CageFixture, ADoorSwingingOpenAtTheWalkerDoesNotThrowItOffTheStage) {
    OrderedJson steps = OrderedJson::array({{{"frames", 5}}, {{"tap_object", "CageCandle"}}});
    for (int i = 0; i < 12; ++i) {
        steps.push_back({{"frames", 10}});
        steps.push_back({{"snapshot", "swing " + std::to_string(i)}});
    }
    steps.push_back({{"until", "classic.state == GameClear"}, {"max_frames", 600}});
    const ScenarioResult r = PlayFixture("CageAtTheDoor", "cage_at_the_door.json",
                                         {"Anthony", "Cage", "Cage/Door/Panel"}, std::move(steps));
    ASSERT_PLAYED(r);
    int swinging = 0;
    for (const OrderedJson& s : r.report["snapshots"]) {
        SCOPED_TRACE(s["label"].get<std::string>());
        const OrderedJson& w = s["watch"];
        ASSERT_FALSE(Missing(w["Anthony"]));
        const Vec3 walker = Position(w["Anthony"]);
        // Up to the goal front, where it turns into the scene.
        if (walker.x < 2.5f) {
            EXPECT_NEAR(walker.z, 0.0f, 0.05f) << "pushed off its plane";
            EXPECT_NEAR(walker.y, 0.5f, 0.05f) << "on the ground";
        }
        const bool open = Field(w["Cage"], "Birdcage", "isOpen") == true;
        swinging += open ? 0 : 1;
        EXPECT_EQ(Boxes(w["Cage/Door/Panel"])[0].second, open) << "solid only once it stands open";
    }
    EXPECT_GT(swinging, 0);
    EXPECT_EQ(Field(At(r, "end")["Cage"], "Birdcage", "isOpen"), true);
    EXPECT_EQ(r.report["classic"]["state"], "GameClear");
}

// The walker walks off a ledge into a pit with nothing below: it dies as a fall does, the stage
// goes to its game over and is built again with a new walker at the start.
TEST(PitFixture, AWalkerFallingOutOfTheWorldDiesAndTheStageStartsAgain) {
    const ScenarioResult r =
        PlayFixture("BottomlessPit", "bottomless_pit.json", {"Anthony"},
                    OrderedJson::array({{{"until", "classic.state == GameOver"}, {"max_frames", 600}},
                                        {{"snapshot", "dead"}},
                                        {{"until", "classic.state == Ready"}, {"max_frames", 600}},
                                        {{"until", "classic.walker != null"}, {"max_frames", 240}},
                                        {{"frames", 1}},
                                        {{"snapshot", "again"}}}));
    ASSERT_PLAYED(r);
    EXPECT_TRUE(Missing(At(r, "dead")["Anthony"])) << "its ragdoll took its place";
    const OrderedJson& again = At(r, "again")["Anthony"];
    ASSERT_FALSE(Missing(again));
    EXPECT_NEAR(Position(again).x, -4.0f, 0.1f);
    EXPECT_NEAR(Position(again).y, 0.5f, 0.1f);
    EXPECT_EQ(r.report["classic"]["walker"]["isGameOver"], false);
}

// A standing walker on a looping block that rises by one after its start delay and waits there:
// the block holds it up and carries it.
TEST(LoopingBlockFixture, TheLoopingBlockCarriesWhatStandsOnIt) {
    const ScenarioResult r = PlayFixture(
        "LoopingBlockRider", "looping_block_rider.json", {"Anthony", "Loop"},
        OrderedJson::array(
            {{{"seconds", 0.5}}, {{"snapshot", "resting"}}, {{"seconds", 3.0}}, {{"snapshot", "raised"}}}));
    ASSERT_PLAYED(r);
    for (const char* label : {"resting", "raised"}) {
        SCOPED_TRACE(label);
        const OrderedJson& w = At(r, label);
        ASSERT_FALSE(Missing(w["Anthony"]));
        const float top = Position(w["Loop"]).y + 0.4f;  // the block is 0.8 high
        EXPECT_NEAR(Position(w["Anthony"]).y, top, 0.05f);
    }
    EXPECT_FLOAT_EQ(Position(At(r, "raised")["Loop"]).y, 3.0f);
    EXPECT_EQ(r.report["classic"]["walker"]["isGameOver"], false);
}

// The fireplace's tap target is its solid body; its volume, which a tap never hits, carries no tap
// tag, and once lit it still turns a red slime that walks into it towards the fireplace.
TEST(FireplaceFixture, OnlyTheSolidBodyIsATapTargetAndTheLitVolumeDrawsARedSlime) {
    const ScenarioResult r = PlayFixture("FireplaceAndSlime", "fireplace_and_slime.json",
                                         {"Fireplace", "Fireplace/FireVolume", "Slime"},
                                         OrderedJson::array({{{"snapshot", "unlit"}},
                                                             {{"tap_object", "Fireplace"}},
                                                             {{"seconds", 2.0}},
                                                             {{"snapshot", "lit"}}}));
    ASSERT_PLAYED(r);
    const OrderedJson& unlit = At(r, "unlit");
    EXPECT_NE(TapFireTable::Find(unlit["Fireplace"]["tag"].get<std::string>()), nullptr);
    EXPECT_EQ(Field(unlit["Fireplace"], "BoxCollider", "isTrigger"), false) << "the tap cast skips volumes";
    const OrderedJson& volume = unlit["Fireplace/FireVolume"];
    EXPECT_EQ(TapFireTable::Find(volume["tag"].get<std::string>()), nullptr)
        << "a volume tagged '" << volume["tag"].get<std::string>()
        << "' would be a tap target no tap can hit";
    EXPECT_EQ(Field(unlit["Slime"], "EnemyManagerSlime", "_fireOn"), false);
    const OrderedJson& lit = At(r, "lit");
    EXPECT_EQ(Field(lit["Fireplace"], "Fireplace", "_fire"), true);
    EXPECT_TRUE(Boxes(lit["Fireplace/FireVolume"])[0].second);
    EXPECT_EQ(Field(lit["Slime"], "EnemyManagerSlime", "_fireOn"), true);
    EXPECT_EQ(Field(lit["Slime"], "EnemyManagerSlime", "_moveDirection"), "LEFT");
}

// Furniture and the vase are drawn where they are solid: their models and their colliders (the
// stage's physics) share a bottom, and the model does not stand out of the top by more than a
// chair back's cushion.
TEST(StageFurnishings, AModelIsDrawnWithinItsCollider) {
    const Scenario empty = Scenario::Parse(Json::parse(R"({"scene": "Empty"})"), "empty.json");
    Application app(Application::HeadlessOptions(empty, std::nullopt));
    World& world = app.world();
    AssetCatalogue* catalogue = world.GetSystem<AssetCatalogue>();
    for (const char* key : {"Stage/Object/Interior", "Stage/Object/BreakObj"}) {
        SCOPED_TRACE(key);
        const AssetRequest<Prefab> prefab = catalogue->LoadAsset<Prefab>(key);
        for (int i = 0; i < 10 && !prefab.IsDone(); ++i) world.Frame(1.0f / 60);
        ASSERT_TRUE(prefab.result());
        GameObject& placed = world.Instantiate(*prefab.result(), Vec3(0, 5, 0), Quat(1, 0, 0, 0));
        std::vector<MeshFilter*> meshes;
        for (int i = 0; i < 30 && meshes.empty(); ++i) {
            world.Frame(1.0f / 60);
            meshes = placed.GetComponentsInChildren<MeshFilter>();
        }
        ASSERT_FALSE(meshes.empty()) << "the model was not built";
        float low = 1e9f, high = -1e9f;
        for (MeshFilter* filter : meshes) {
            const MeshPtr& mesh = filter->mesh();
            if (!mesh) continue;
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 local{(corner & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                                 (corner & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                                 (corner & 4) ? mesh->boundsMax.z : mesh->boundsMin.z};
                const float y = filter->gameObject().transform().TransformPoint(local).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        const BoxCollider* box = placed.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        const Transform& t = placed.transform();
        const float bottom = t.TransformPoint(box->center - box->size * 0.5f).y;
        const float top = t.TransformPoint(box->center + box->size * 0.5f).y;
        EXPECT_NEAR(low, bottom, 0.05f * (top - bottom));
        EXPECT_LE(high, top + 0.2f * (top - bottom));
    }
}

// --- both -----------------------------------------------------------------------------------

TEST(StageSandboxes, TwoRunsGiveTheSameReport) {
    for (const char* file :
         {"burnables_play.json", "burnables_lone.json", "burnables_late.json", "candles_play.json"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Played(file).report.dump(), PlayFresh(file).report.dump());
    }
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets a field of the first component of that type on the child of the stage's root of that name (as
// an override when the child is a placed prefab).
Json WithField(Json doc, const std::string& object, const std::string& type, const std::string& field,
               Json value) {
    for (Json& child : doc["objects"][0]["children"]) {
        std::vector<Json*> candidates{&child};
        if (child.contains("children"))
            for (Json& grandchild : child["children"]) candidates.push_back(&grandchild);
        for (Json* o : candidates) {
            if ((*o)["name"] != object) continue;
            if (o->contains("prefab")) {
                (*o)["overrides"].push_back(Json{{"type", type}, {field, std::move(value)}});
                return doc;
            }
            for (Json& c : (*o)["components"])
                if (c["type"] == type) {
                    c[field] = value;
                    return doc;
                }
        }
    }
    ADD_FAILURE() << "no " << type << " on " << object;
    return doc;
}

// A scene of the game's scene folder is read at once; the prefabs it places load then, with what they
// spawn, and a key that names no prefab refuses the scene naming its file.
TEST(SceneFolder, ASceneMayPlaceAPrefabOfTheCatalogue) {
    const Scenario empty = Scenario::Parse(Json::parse(R"({"scene": "Empty"})"), "empty.json");
    Application app(Application::HeadlessOptions(empty, std::nullopt));
    World& world = app.world();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ew_scene_folder_test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Placed.json") << R"({"objects": [
        {"name": "Shelf", "children": [{"name": "TopBomb", "prefab": "Stage/Object/Bomb",
          "transform": {"position": [2, 3, 0]}, "overrides": [{"type": "Rigidbody", "mass": 5}]}]}]})";
    std::ofstream(folder / "Unplaceable.json") << R"({"objects": [
        {"name": "Shelf", "children": [{"name": "Odd", "prefab": "Stage/Bomb"}]}]})";
    world.scenes().AddFolder(folder);
    AssetCatalogue* catalogue = world.GetSystem<AssetCatalogue>();
    ASSERT_FALSE(catalogue->Loaded<Prefab>("Stage/Object/BombBurst"));

    world.LoadSceneNow("Placed");
    GameObject* bomb = world.Find("Shelf/TopBomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->tag, "Bomb");
    EXPECT_EQ(bomb->transform().localPosition(), Vec3(2, 3, 0));
    ASSERT_NE(bomb->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(bomb->GetComponent<Rigidbody>()->mass, 5.0f);
    EXPECT_TRUE(catalogue->Loaded<Prefab>("Stage/Object/BombBurst")) << "what the bomb spawns is at hand";

    try {
        world.LoadSceneNow("Unplaceable");
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        const std::string what = e.what();
        for (const char* m : {"Unplaceable.json", "object 'Shelf/Odd'", "field 'prefab'", "'Stage/Bomb'"})
            EXPECT_NE(what.find(m), std::string::npos) << m << " in: " << what;
    }
    EXPECT_NE(world.Find("Shelf/TopBomb"), nullptr) << "a refused scene leaves the open one as it is";
    std::filesystem::remove_all(folder);
}

TEST(StageSandboxes, BadStageDataIsRefusedAtLoadNamingTheObjectAndTheField) {
    const Scenario empty = Scenario::Parse(Json::parse(R"({"scene": "Empty"})"), "empty.json");
    Application app(Application::HeadlessOptions(empty, std::nullopt));
    SceneFileOptions options = app.world().fileOptions();
    AssetCatalogue* catalogue = app.world().GetSystem<AssetCatalogue>();
    options.hasAsset = [catalogue](const std::string& key) { return catalogue->Contains(key); };
    // The prefabs the stages place, loaded ahead as the catalogue would load them with a stage.
    const LabelRequest<Prefab> placeable = catalogue->LoadAssetsByLabel<Prefab>("StageObjectPrefab");
    app.world().Frame(1.0f / 60);
    ASSERT_EQ(placeable.status(), AssetStatus::Succeeded) << placeable.error();
    options.findPrefab = [catalogue](const std::string& key) { return catalogue->Loaded<Prefab>(key).Get(); };
    struct Case {
        const char* stage;
        const char* object;
        const char* type;
        const char* field;
        const char* value;
        const char* path;  // the object's path in the message
    };
    const Case cases[] = {
        {"candles.json", "CandleOrderA", "Candle", "_candleAll", R"({"ref": 999})", "Candles/CandleOrderA"},
        {"candles.json", "CandleOrder", "CandleAll", "_targetCandles", R"([{"ref": 10}])",
         "Candles/CandleOrder"},
        {"burnables.json", "Spread2", "FireBlockSpread", "time", "-0.5", "Burnables/Spread2"},
        {"burnables.json", "LoneBlock", "FireBlockSpread", "time2", "\"soon\"", "Burnables/LoneBlock"},
        {"burnables.json", "PathBlock", "NoFireBlockMovePath", "path", R"([{"to": [0, 0, 0], "seconds": 1}])",
         "Burnables/PathAnchor/PathBlock"},
        {"burnables.json", "PathBlock", "NoFireBlockMovePath", "path",
         R"([{"to": [0, 0, 0], "seconds": 1}, {"to": [1, 0, 0], "seconds": 0}])",
         "Burnables/PathAnchor/PathBlock"},
        {"burnables.json", "Chair", "Interior", "effectFire3", "\"Effect/NoSuchFire\"", "Burnables/Chair"},
    };
    for (const char* stage : {"burnables.json", "candles.json"})
        EXPECT_NO_THROW(Prefab::FromText(ReadText(kStages / stage), stage, options)) << stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.field + " = " + c.value);
        const Json doc = WithField(Json::parse(ReadText(kStages / c.stage)), c.object, c.type, c.field,
                                   Json::parse(c.value));
        try {
            Prefab::FromText(doc.dump(), c.stage, options);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.stage), std::string::npos) << what;
            EXPECT_NE(what.find(c.path), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace ew
