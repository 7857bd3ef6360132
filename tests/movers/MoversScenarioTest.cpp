// The sandbox stages Lifts and Saws played headless through the scenario runner: the lift's rides
// and their ends, the carrying block taking the walker along and letting go, the shuttle's legs and
// pauses, the bouncing block turning before the walls, every saw route's corners, the walker killed
// by a saw, runs that repeat, and stage data that is refused when the stage loads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "assets/TempAssetFolder.h"
#include "support/ScenarioPlay.h"

#ifndef EMBERWALK_MOVERS_SCENARIOS
#error "EMBERWALK_MOVERS_SCENARIOS must name the scenario folder"
#endif

namespace ew {
namespace {

const std::filesystem::path kScenarios = EMBERWALK_MOVERS_SCENARIOS;
// The walker of a fresh save is the first character.
constexpr const char* kWalker = "Anthony";

using testing_support::Play;

ScenarioResult Play(const std::string& file) {
    return Play(Scenario::Load(kScenarios / file));
}

const OrderedJson& Watched(const ScenarioResult& r, const std::string& label, const std::string& path) {
    for (const auto& s : r.report["snapshots"])
        if (s["label"] == label && s["watch"].contains(path)) return s["watch"][path];
    ADD_FAILURE() << "'" << path << "' not watched at '" << label << "'";
    static const OrderedJson none = OrderedJson::object({{"missing", true}});
    return none;
}

bool Present(const OrderedJson& watched) {
    return !watched.contains("missing");
}

const OrderedJson& Fields(const OrderedJson& watched, const std::string& type) {
    for (const auto& c : watched["components"])
        if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << "no component " << type;
    static const OrderedJson none = OrderedJson::object();
    return none;
}

float X(const OrderedJson& watched) {
    return watched["position"][0].get<float>();
}

float Y(const OrderedJson& watched) {
    return watched["position"][1].get<float>();
}

// A snapshot of the watched objects after the first frame they have played (the first of them
// built in the frame before), and after each of the next `frames` frames.
Scenario EveryFrame(const std::string& stage, const std::vector<std::string>& watch, int frames) {
    OrderedJson steps = OrderedJson::array();
    steps.push_back({{"until", "active " + watch.front() + " == true"}, {"max_frames", 240}});
    for (int i = 0; i <= frames; ++i) {
        steps.push_back({{"frames", 1}});
        steps.push_back({{"snapshot", std::to_string(i)}});
    }
    return Scenario::Parse(
        Json::parse(OrderedJson{{"stage", stage}, {"watch", watch}, {"steps", steps}}.dump()),
        "every_frame.json");
}

// The positions of one watched object, a snapshot per frame.
std::vector<std::array<float, 3>> Track(const ScenarioResult& r, const std::string& path) {
    std::vector<std::array<float, 3>> track;
    for (const auto& s : r.report["snapshots"]) {
        const auto& p = s["watch"][path]["position"];
        track.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
    return track;
}

int VoicesHeard(const ScenarioResult& r, const std::string& prefix) {
    int n = 0;
    for (const auto& clip : r.report["audio"]["heard"]["voice"])
        if (clip.get<std::string>().rfind(prefix, 0) == 0) ++n;
    return n;
}

bool Heard(const ScenarioResult& r, const std::string& clip) {
    for (const auto& se : r.report["audio"]["heard"]["se"])
        if (se == clip) return true;
    return false;
}

// --- the lift ---------------------------------------------------------------------------------

// The lift's shaft is 10 long and its root stands at y -1.5: the platform rides between world
// y -6 and 3. Unsolved, the walker rides up, walks to the gate and back onto the platform and
// rides down.
TEST(LiftSandbox, RidesEndExactlyAtTheShaftsEndsAndHandTheWalkerBack) {
    const ScenarioResult r = Play("lifts_unsolved.json");
    ASSERT_PASSED(r);
    const std::string platform = "Lift/Platform";
    const std::string rider = platform + "/" + kWalker;

    const OrderedJson& up = Watched(r, "riding up", platform);
    EXPECT_EQ(Fields(up, "Lift")["topPos"], 4.5);
    EXPECT_EQ(Fields(up, "Lift")["underPos"], -4.5);
    EXPECT_EQ(Fields(up, "Lift")["forTopFlg"], true);
    EXPECT_EQ(up["layer"], "Default") << "the walker stands idle while it rides";
    EXPECT_GT(Y(up), -6);
    EXPECT_LT(Y(up), 3);
    EXPECT_TRUE(Present(Watched(r, "riding up", rider))) << "the walker rides as the platform's child";

    const OrderedJson& top = Watched(r, "at the top", platform);
    EXPECT_EQ(Y(top), 3.0f);
    EXPECT_EQ(top["layer"], "Stage");
    EXPECT_EQ(Fields(top, "Lift")["forTopFlg"], false);
    EXPECT_EQ(Fields(top, "Lift")["forUnderFlg"], false);
    EXPECT_FALSE(Present(Watched(r, "at the top", rider))) << "handed back to the stage's root";

    const OrderedJson& down = Watched(r, "riding down", platform);
    EXPECT_EQ(Fields(down, "Lift")["forUnderFlg"], true);
    EXPECT_EQ(Fields(down, "Lift")["forTopFlg"], false);
    EXPECT_LT(Y(down), 3);
    EXPECT_TRUE(Present(Watched(r, "riding down", rider)));

    const OrderedJson& bottom = Watched(r, "at the bottom", platform);
    EXPECT_EQ(Y(bottom), -6.0f);
    EXPECT_EQ(bottom["layer"], "Stage");
    EXPECT_FALSE(Present(Watched(r, "at the bottom", rider)));

    // One lift line per ride: up and down.
    EXPECT_EQ(VoicesHeard(r, "lifting_"), 2);
    EXPECT_TRUE(r.report["log"].empty()) << r.report["log"].dump();
}

// --- the carrying block and the shuttle ---------------------------------------------------------

// The gate burnt, the walker drops onto the carrier between the ferry's rails and rides with the
// ferry; the carrier burnt, the walker falls onto the goal floor.
TEST(LiftSandbox, CarrierTakesTheWalkerAlongAndLetsGoWhenItIsRemoved) {
    const ScenarioResult r = Play("lifts_solved.json");
    ASSERT_PASSED(r);
    const std::string onFerry = std::string("Ferry/") + kWalker;
    const std::string atRoot = std::string("Lifts/") + kWalker;
    for (const char* label : {"carried", "carried on"}) {
        EXPECT_TRUE(Present(Watched(r, label, onFerry))) << label;
        EXPECT_FALSE(Present(Watched(r, label, atRoot))) << label;
        EXPECT_NEAR(Y(Watched(r, label, onFerry)), -1.0f, 0.05f) << "standing on the carrier";
    }
    EXPECT_FALSE(Present(Watched(r, "let go", "Ferry/Carrier")));
    EXPECT_FALSE(Present(Watched(r, "let go", onFerry)));
    EXPECT_TRUE(Present(Watched(r, "let go", atRoot)));
    EXPECT_EQ(r.report["classic"]["state"], "GameClear");
}

// The ferry stands at x -1 and shuttles to 1 and back: a pause of 1 s (60 frames) at each end, a leg
// of 2 s (120 frames) with the default out-quad ease between.
TEST(LiftSandbox, ShuttleHoldsForItsDelayAndTravelsEachLegInItsDuration) {
    const ScenarioResult r = Play(EveryFrame("Lifts", {"Ferry"}, 480));
    ASSERT_PASSED(r);
    const auto track = Track(r, "Ferry");
    // Runs of frames standing exactly at one end.
    struct Run {
        float x;
        std::size_t first, last;
    };
    std::vector<Run> holds;
    for (std::size_t i = 0; i < track.size(); ++i) {
        const float x = track[i][0];
        if (x != 1.0f && x != -1.0f) continue;
        if (!holds.empty() && holds.back().x == x && holds.back().last + 1 == i)
            holds.back().last = i;
        else
            holds.push_back({x, i, i});
    }
    ASSERT_GE(holds.size(), 3u) << "two ends reached and left";
    for (std::size_t h = 1; h + 1 < holds.size(); ++h) {
        EXPECT_EQ(holds[h].x, -holds[h - 1].x) << "the ends alternate";
        EXPECT_NEAR(static_cast<double>(holds[h].last - holds[h].first + 1), 60, 1) << "pause " << h;
        EXPECT_NEAR(static_cast<double>(holds[h].first - holds[h - 1].last - 1), 120, 1) << "leg " << h;
        // Half-way through a leg the out-quad ease has covered three quarters of it.
        const float from = holds[h - 1].x;
        EXPECT_NEAR(track[holds[h - 1].last + 60][0], from + (holds[h].x - from) * 0.75f, 0.04f)
            << "leg " << h;
    }
    for (const auto& p : track) EXPECT_EQ(p[1], -1.25f) << "only x moves";
}

// --- the bouncing block -----------------------------------------------------------------------

// The bouncer rests on the top shelf between the side walls (faces at x -5 and 5); it moves at
// 4.5 units a second, starting to the right, and turns once a wall is within its 2.5-unit probe.
TEST(LiftSandbox, BouncingBlockTurnsWhereItsProbeMeetsAWall) {
    const ScenarioResult r = Play(EveryFrame("Lifts", {"Bouncer"}, 300));
    ASSERT_PASSED(r);
    const auto& snaps = r.report["snapshots"];
    const float step = 4.5f / 60;
    // It starts to the right at 4.5 units a second.
    std::string last = Fields(snaps[0]["watch"]["Bouncer"], "moveBlock2")["moveDirection"];
    EXPECT_EQ(last, "RIGHT");
    EXPECT_NEAR(X(snaps[2]["watch"]["Bouncer"]) - X(snaps[1]["watch"]["Bouncer"]), step, 0.005f);
    int turnsLeft = 0, turnsRight = 0;
    for (std::size_t i = 1; i < snaps.size(); ++i) {
        const OrderedJson& b = snaps[i]["watch"]["Bouncer"];
        const std::string dir = Fields(b, "moveBlock2")["moveDirection"];
        const float x = X(b), before = X(snaps[i - 1]["watch"]["Bouncer"]);
        EXPECT_GE(x, -2.5f - 2 * step);
        EXPECT_LE(x, 2.5f + 2 * step);
        if (dir != last) {
            // The probe from the centre meets the wall's face 2.5 away.
            EXPECT_NEAR(std::abs(x), 2.5f, 2 * step) << "frame " << i;
            (dir == "LEFT" ? turnsLeft : turnsRight)++;
        } else if (i >= 2 && Fields(snaps[i - 2]["watch"]["Bouncer"], "moveBlock2")["moveDirection"] == dir) {
            EXPECT_NEAR(x - before, dir == "RIGHT" ? step : -step, 0.005f) << "frame " << i;
        }
        last = dir;
    }
    EXPECT_GE(turnsLeft, 2);
    EXPECT_GE(turnsRight, 2);
}

// --- the saws ---------------------------------------------------------------------------------

struct RouteCase {
    std::string rowType;
    std::vector<std::array<float, 2>> corners;  // in the order travelled over one pass (and back, for yoyo)
    float seconds;                              // one pass
    float length;                               // of one pass
};

class SawRouteCorners : public ::testing::TestWithParam<RouteCase> {
protected:
    static const ScenarioResult& Run() {
        // Every route of the sandbox, watched over two passes of the longest.
        static const ScenarioResult r =
            Play(EveryFrame("Saws",
                            {"SawOneLap", "SawHalfLapTop", "SawHalfLapUnder", "SawUpDownLeft",
                             "SawUpDownRight", "SawLeftRightTop", "SawLeftRightUnder"},
                            14 * 60 + 30));
        return r;
    }
};

TEST_P(SawRouteCorners, PassesEveryCornerInOrderAtConstantSpeed) {
    const RouteCase& c = GetParam();
    const ScenarioResult& r = Run();
    ASSERT_PASSED(r);
    const auto track = Track(r, "Saw" + c.rowType);
    // One frame's travel, plus float slack.
    const float reach = c.length / c.seconds / 60 + 0.01f;
    std::vector<std::size_t> at;
    std::size_t from = 0;
    for (const auto& corner : c.corners) {
        std::optional<std::size_t> found;
        for (std::size_t i = from; i < track.size() && !found; ++i)
            if (std::hypot(track[i][0] - corner[0], track[i][1] - corner[1]) <= reach) found = i;
        ASSERT_TRUE(found) << "(" << corner[0] << ", " << corner[1] << ") after frame " << from;
        at.push_back(*found);
        from = *found + 1;
        // Past the corner before looking for the next, so a corner is not found twice.
        while (from < track.size() &&
               std::hypot(track[from][0] - corner[0], track[from][1] - corner[1]) <= reach)
            ++from;
    }
    EXPECT_LE(at.front(), 1u) << "it starts at the route's start";
    // From the start to the end of the first pass.
    const std::size_t last = c.corners.size() - 1;
    const std::size_t passEnd = at[c.rowType == "OneLap" ? last : last / 2];
    EXPECT_NEAR(static_cast<double>(passEnd - at.front()), c.seconds * 60, 2);
    // No jump anywhere: a yoyo route comes back along its way, a lap closes on its start.
    for (std::size_t i = 1; i < track.size(); ++i)
        ASSERT_LE(std::hypot(track[i][0] - track[i - 1][0], track[i][1] - track[i - 1][1]), reach)
            << "frame " << i;
    for (const auto& p : track) EXPECT_EQ(p[2], 0.0f);
}

// The stage's edges: x from -9 to 13, y from -19 to 8. Yoyo routes come back the way they went.
// clang-format off
INSTANTIATE_TEST_SUITE_P(RowTypes, SawRouteCorners, ::testing::Values(
    RouteCase{"OneLap",         {{-9, 8}, {13, 8}, {13, -19}, {-9, -19}, {-9, 8}},                           10, 98},
    RouteCase{"HalfLapTop",     {{-9, -5}, {-9, 8}, {13, 8}, {13, -5}, {13, 8}, {-9, 8}, {-9, -5}},           7, 48},
    RouteCase{"HalfLapUnder",   {{-9, -6}, {-9, -19}, {13, -19}, {13, -6}, {13, -19}, {-9, -19}, {-9, -6}},   7, 48},
    RouteCase{"UpDownLeft",     {{-9, 8}, {-9, -19}, {-9, 8}},                                               6, 27},
    RouteCase{"UpDownRight",    {{13, 8}, {13, -19}, {13, 8}},                                               6, 27},
    RouteCase{"LeftRightTop",   {{-9, 8}, {13, 8}, {-9, 8}},                                                 6, 22},
    RouteCase{"LeftRightUnder", {{-9, -19}, {13, -19}, {-9, -19}},                                           6, 22}),
    [](const auto& p) { return p.param.rowType; });
// clang-format on

TEST(SawSandbox, TheTrapdoorBurntTheWalkerDropsPastTheSawToTheGoal) {
    const ScenarioResult r = Play("saws_solved.json");
    ASSERT_PASSED(r);
    EXPECT_EQ(r.report["classic"]["state"], "GameClear");
    EXPECT_FALSE(Heard(r, "SE_Die"));
    EXPECT_TRUE(Present(r.report["watch"]["SawPost/Saw"]));
}

// Unsolved, the walker goes to the right wall and back over the trapdoor to the standing saw.
TEST(SawSandbox, TheStandingSawKillsTheWalkerThatReachesIt) {
    const ScenarioResult r = Play("saws_unsolved.json");
    ASSERT_PASSED(r);
    EXPECT_TRUE(Heard(r, "SE_Die"));
    // Its last steps before it is gone (its ragdoll lies there) lead up to the blade (radius 0.7,
    // at x -4.5); nothing else on its way harms.
    const float sawX = X(r.report["snapshots"][0]["watch"]["SawPost/Saw"]);
    std::optional<float> lastX;
    for (const auto& s : r.report["snapshots"]) {
        if (!Present(s["watch"][kWalker])) break;
        lastX = X(s["watch"][kWalker]);
    }
    ASSERT_TRUE(lastX);
    EXPECT_EQ(sawX, -4.5f);
    EXPECT_LT(*lastX, sawX + 0.7f + 0.42f + 0.5f);
}

// --- repeats and bad data -----------------------------------------------------------------------

TEST(MoverSandboxes, RunsRepeatExactly) {
    for (const char* file : {"lifts_solved.json", "saws_solved.json"}) {
        const ScenarioResult a = Play(file);
        const ScenarioResult b = Play(file);
        ASSERT_PASSED(a);
        EXPECT_EQ(a.report.dump(), b.report.dump()) << file;
    }
}

// The game's assets with one field of a sandbox object replaced; `object` is a path of names below
// the stage's root. A placed prefab gets the field as an override.
void WriteAssetsWithField(const testing_support::TempAssetFolder& folder, const std::string& stageFile,
                          const std::string& object, const std::string& type, const std::string& field,
                          const Json& value) {
    const std::filesystem::path root = folder.Path("");
    std::filesystem::copy(Application::DefaultAssetsDir(), root, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = root / "stages" / stageFile;
    Json doc = Json::parse(std::ifstream(file));
    Json* at = &doc["objects"][0];
    std::string rest = object;
    while (at && !rest.empty()) {
        const std::string name = rest.substr(0, rest.find('/'));
        rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
        Json* next = nullptr;
        for (Json& child : (*at)["children"])
            if (child["name"] == name) next = &child;
        at = next;
    }
    ASSERT_NE(at, nullptr) << object;
    bool found = false;
    if (at->contains("prefab")) {
        (*at)["overrides"].push_back(Json{{"type", type}, {field, value}});
        found = true;
    }
    if (at->contains("components"))
        for (Json& component : (*at)["components"])
            if (component["type"] == type) {
                component[field] = value;
                found = true;
            }
    ASSERT_TRUE(found) << object << " has no " << type;
    std::ofstream(file) << doc.dump();
}

struct BadField {
    std::string name;
    const char* stageFile;
    const char* stage;
    const char* object;
    const char* type;
    const char* field;
    Json value;
};

class BadStageData : public ::testing::TestWithParam<BadField> {};

TEST_P(BadStageData, IsRefusedAtLoadNamingTheObjectAndTheField) {
    const BadField& c = GetParam();
    testing_support::TempAssetFolder folder;
    WriteAssetsWithField(folder, c.stageFile, c.object, c.type, c.field, c.value);
    const Scenario scenario = Scenario::Parse(
        Json::parse(OrderedJson{{"stage", c.stage}, {"steps", {{{"frames", 30}}}}}.dump()), "bad.json");
    const ScenarioResult r = Play(scenario, folder.Path(""));
    const std::string log = r.report["log"].dump();
    EXPECT_NE(log.find(c.stageFile), std::string::npos) << log;
    EXPECT_NE(log.find(c.object), std::string::npos) << log;
    EXPECT_NE(log.find(c.field), std::string::npos) << log;
    EXPECT_TRUE(r.report["classic"]["walker"].is_null()) << "no stage is built from it";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, BadStageData, ::testing::Values(
    BadField{"LegOfNoTime",      "lifts.json", "Lifts", "Ferry",   "MoveBlockTween",   "duration",   0},
    BadField{"NegativeDelay",    "lifts.json", "Lifts", "Ferry",   "MoveBlockTween",   "delay",      -1},
    BadField{"DelayNotANumber",  "lifts.json", "Lifts", "Ferry",   "MoveBlockTween",   "delay",      "soon"},
    BadField{"UnknownLayer",     "lifts.json", "Lifts", "Bouncer", "moveBlock2",       "stageLayer", Json::array({"Nowhere"})},
    BadField{"UnknownRoute",     "saws.json",  "Saws",  "SawOneLap", "RotationSawStage", "rowType",  "Diagonal"}),
    [](const auto& p) { return p.param.name; });
// clang-format on

}  // namespace
}  // namespace ew
