/*
 * Plays small JSON scenarios on a headless Application and checks the report that comes back:
 * frames, log, failed step, watched objects and save store. Play and PlayWithSaves register their
 * test component and built-in scene first and only then hand the scenario to a ScenarioRunner,
 * because the scenario refers to the scene by name. Each run gets an Application of its own; the
 * save test links its runs through a common data_dir on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "foundation/SaveConst.h"
#include "foundation/SaveData.h"
#include "platform/core/World.h"
#include "platform/device/DeviceService.h"
#include "platform/input/Input.h"
#include "platform/ui/UiImage.h"

namespace ew {
namespace {

// Logs what a scripted run should make repeatable: taps, random draws, timed waits, the clock.
class Chatter : public Component {
public:
    float interval = 0.5f;
    int taps = 0;
    static void DescribeFields(FieldList<Chatter>& f) {
        f.Field("interval", &Chatter::interval).Field("taps", &Chatter::taps);
    }

    void Start() override { StartSequence(Ticks()); }
    void Update() override {
        Input& input = *world().GetSystem<Input>();
        if (input.GetPointerDown()) {
            const Vec2 p = input.PointerPosition();
            // The casts drop the fraction, so a tap logs as "tap 100,20"; std::to_string on a
            // float would print six decimals and break the exact matches in the tests.
            world().Log("tap " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
            ++taps;
        }
    }

private:
    Task Ticks() {
        Device& device = world().GetSystem<DeviceService>()->device();
        // The loop has no exit of its own: co_await suspends it each round, and without that wait
        // it would never give control back.
        for (int i = 0;; ++i) {
            co_await Seconds(interval);
            // Counting starts at 0, so "tick 3" is the fourth tick, due after about 2.0 seconds at
            // this interval. Each line takes one random draw, which ties the log to the seed.
            world().Log("tick " + std::to_string(i) + " roll " + std::to_string(device.Random().Range(0, 1000)) +
                        " date " + std::to_string(device.LocalDate()));
        }
    }
};

// Hidden sits at an offset from its parent: [1, 2, 3] plus [0, 1, 0] gives the [1, 3, 3] that the
// watch test expects.
constexpr const char* kChatterScene = R"({"format": 1, "objects": [
    {"name": "Talker", "tag": "Player", "transform": {"position": [1, 2, 3]},
     "components": [{"type": "Chatter", "interval": 0.5}],
     "children": [{"name": "Hidden", "active": false, "transform": {"position": [0, 1, 0]}}]}]})";

struct RunOutcome {
    ScenarioResult result;
    std::int64_t ticks = 0;
};

RunOutcome Play(const std::string& scenarioJson) {
    const Scenario sc = Scenario::Parse(Json::parse(scenarioJson), "test.json");
    Application app(Application::HeadlessOptions(sc, std::nullopt));
    app.registry().Register<Chatter>("Chatter");
    app.world().scenes().AddBuiltin("Chatter", kChatterScene);
    ScenarioRunner runner(app);
    // Braced initialisers are evaluated from left to right, so Run has finished before the clock
    // is read. The ticks are copied out here because the Application is destroyed when Play
    // returns.
    RunOutcome run{runner.Run(sc), app.world().GetSystem<DeviceService>()->device().UtcTicks()};
    return run;
}

// At 60 frames a second the first steps take 20 frames, 2 for the tap and 60 for the second, so
// the clock jumps at about frame 82, after ticks 0 and 1. Tick 3 is due near frame 120, some 38
// frames later and well inside max_frames, which leaves ticks 2 and 3 to log the new date.
constexpr const char* kBusyScenario = R"({
    "clock": {"utc": "2026-12-22T23:59:00Z", "local_date": 20261222}, "seed": 7, "scene": "Chatter",
    "steps": [{"frames": 20}, {"tap": [100, 1900]}, {"seconds": 1.0}, {"advance_clock": 120},
              {"until": "log contains tick 3", "max_frames": 120}, {"tap": [540, 960]}]})";

TEST(ScenarioRun, SameScenarioGivesTheSameReport) {
    const RunOutcome a = Play(kBusyScenario);
    const RunOutcome b = Play(kBusyScenario);
    // Checking a alone is enough: the report carries failed_step, so a failed run b would differ
    // in the dump below.
    ASSERT_TRUE(a.result.passed) << a.result.message;
    EXPECT_EQ(a.result.report.dump(), b.result.report.dump());

    const auto& log = a.result.report["log"];
    // A tap near the bottom-left corner, given top-left, reads with y up.
    EXPECT_NE(std::find(log.begin(), log.end(), "tap 100,20"), log.end()) << log.dump();
    // Since 1900 came out as 20, the screen is 1920 high, and 960 is its middle: 1920 - 960 gives
    // 960 again.
    EXPECT_NE(std::find(log.begin(), log.end(), "tap 540,960"), log.end()) << log.dump();
    // Two minutes on from 23:59 the local date has turned over.
    bool sawNextDay = false;
    for (const auto& line : log) sawNextDay |= line.get<std::string>().find("date 20261223") != std::string::npos;
    EXPECT_TRUE(sawNextDay) << log.dump();
    EXPECT_EQ(a.result.report["scene"], "Chatter");
    EXPECT_TRUE(a.result.report["failed_step"].is_null());
}

// Half a second counts as 30 frames, so a run steps at 60 frames a second: 5 + 30 + 2 + 0 = 37.
// The until step is tested before it spends a frame, so its limit of 9 adds nothing.
TEST(ScenarioRun, ReportCountsFramesOfEveryStep) {
    const RunOutcome run = Play(R"({"scene": "Chatter", "steps": [{"frames": 5}, {"seconds": 0.5}, {"tap": [1, 1]},
                                                          {"until": "scene == Chatter", "max_frames": 9}]})");
    ASSERT_TRUE(run.result.passed);
    // 5 frames, 30 frames, 2 for the tap, none for a condition that already holds.
    EXPECT_EQ(run.result.report["frames"], 37);
}

TEST(ScenarioRun, TapsLandOnTheScreenTheScenarioNames) {
    // The height comes from the scenario's screen: 2000 - 1990 = 10. On a screen 1920 high the
    // same tap would read -70.
    const RunOutcome run = Play(R"({"scene": "Chatter", "screen": [1440, 2000], "steps": [{"tap": [1400, 1990]}]})");
    ASSERT_TRUE(run.result.passed) << run.result.message;
    const auto& log = run.result.report["log"];
    EXPECT_NE(std::find(log.begin(), log.end(), "tap 1400,10"), log.end()) << log.dump();
}

// The scenarios differ in the seed alone. Three seconds give about six rolls, so equal logs by
// chance are very unlikely.
TEST(ScenarioRun, DifferentSeedsDrawDifferently) {
    const std::string a = R"({"seed": 1, "scene": "Chatter", "steps": [{"seconds": 3}]})";
    const std::string b = R"({"seed": 2, "scene": "Chatter", "steps": [{"seconds": 3}]})";
    EXPECT_NE(Play(a).result.report["log"].dump(), Play(b).result.report["log"].dump());
}

TEST(ScenarioRun, UnmetConditionFailsItsStep) {
    // The until step gives up after its 30 frames, which with the 2 before it makes 32; the 1000
    // that follow would show in the count if the run went on.
    const RunOutcome run = Play(R"({"scene": "Chatter", "steps": [{"frames": 2},
        {"until": "log contains never said", "max_frames": 30}, {"frames": 1000}]})");
    EXPECT_FALSE(run.result.passed);
    // An unmet condition is returned, not thrown. The report gives the step's index from 0, and
    // the message repeats it as steps[1] with the kind of step.
    const auto& failed = run.result.report["failed_step"];
    EXPECT_EQ(failed["index"], 1);
    EXPECT_NE(failed["reason"].get<std::string>().find("not met within 30 frames"), std::string::npos);
    EXPECT_NE(run.result.message.find("steps[1] (until)"), std::string::npos) << run.result.message;
    EXPECT_EQ(run.result.report["frames"], 32);  // the step after the failure never ran
}

TEST(ScenarioRun, AdvanceClockMovesUtcTime) {
    // No step here runs frames, so the clock moves by the step alone: 09:30:00 + 90 s = 09:31:30.
    // That is 739971 whole days and 34290 seconds, at 10,000,000 ticks a second.
    const RunOutcome run = Play(R"({"clock": {"utc": "2026-12-22T09:30:00Z", "local_date": 20261222},
        "scene": "Empty", "steps": [{"advance_clock": 90}]})");
    // 2026-12-22T09:31:30Z in 100 ns ticks since 0001-01-01.
    EXPECT_EQ(run.ticks, 639335286900000000LL);
}

TEST(ScenarioRun, RefusesWhatCannotRunBeforeRunning) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"scene": "Nowhere"})", "unknown scene 'Nowhere'"},
        {R"({"scene": "Empty", "steps": [{"until": "moon is full", "max_frames": 3}]})",
         "unknown condition 'moon is full'"},
        {R"({"stage": "NoSuchStage"})", "field 'stage': unknown stage template 'NoSuchStage'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // ScenarioError passes through Play from whichever stage raises it: parsing, set-up or
        // Run. ADD_FAILURE is reached only if Play returned, and it does not leave the test, so
        // the remaining cases are still tried.
        try {
            Play(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ScenarioRun, ReportsWatchedObjectsAtTheEndAndAtEachSnapshot) {
    // The talker's tap count changes between the snapshot and the end; its hidden child is found
    // (and shown inactive); a path that names nothing is reported missing, the run goes on.
    RunOutcome run = Play(R"({"scene": "Chatter", "watch": ["Talker", "Talker/Hidden", "Nobody/There"],
        "steps": [{"frames": 2}, {"snapshot": "before"}, {"tap": [540, 960]}]})");
    ASSERT_TRUE(run.result.passed) << run.result.message;
    const OrderedJson& end = run.result.report["watch"];
    const OrderedJson& talker = end["Talker"];
    EXPECT_EQ(talker["active"], true);
    EXPECT_EQ(talker["tag"], "Player");
    EXPECT_EQ(talker["layer"], "Default");
    EXPECT_EQ(talker["position"].dump(), "[1.0,2.0,3.0]");
    ASSERT_EQ(talker["components"].size(), 1u);
    EXPECT_EQ(talker["components"][0]["type"], "Chatter");
    // Compared as text, so the order counts too: interval before taps, as DescribeFields lists
    // them.
    EXPECT_EQ(talker["components"][0]["fields"].dump(), R"({"interval":0.5,"taps":1})");
    EXPECT_EQ(end["Talker/Hidden"]["active"], false);
    EXPECT_EQ(end["Talker/Hidden"]["position"].dump(), "[1.0,3.0,3.0]");
    EXPECT_EQ(end["Nobody/There"].dump(), R"({"missing":true})");
    const OrderedJson& snapshots = run.result.report["snapshots"];
    ASSERT_EQ(snapshots.size(), 1u);
    // The step is an index from 0, and the frame is the number already run, the 2 of the first
    // step.
    EXPECT_EQ(snapshots[0]["step"], 1);
    EXPECT_EQ(snapshots[0]["frame"], 2);
    EXPECT_EQ(snapshots[0]["label"], "before");
    EXPECT_EQ(snapshots[0]["watch"]["Talker"]["components"][0]["fields"]["taps"], 0);
    // Without a watch list the report has neither section.
    EXPECT_FALSE(Play(R"({"scene": "Chatter", "steps": [{"frames": 1}]})").result.report.contains("watch"));
}

// Reads a seeded key, adds a coin and leaves the writing to the store's final write.
class CoinCounter : public Component {
public:
    static void DescribeFields(FieldList<CoinCounter>&) {}
    // Start runs once for the component, so a run adds one coin however many frames it has: 250
    // becomes 251 after two frames. A missing key counts as 0.
    void Start() override {
        SaveData& save = SaveData::Of(world());
        world().Log("name " + save.GetString(SaveConst::KEY_PNAME, "none"));
        save.SetInt(SaveConst::KEY_COIN, save.GetInt(SaveConst::KEY_COIN, 0) + 1);
    }
};

// Like Play, but parsed as OrderedJson so that the save block reaches the store in its written
// order, PNAME before COIN. A following run in the same folder relies on the save file being
// written by the time this returns.
ScenarioResult PlayWithSaves(const std::string& scenarioJson) {
    const Scenario sc = Scenario::Parse(OrderedJson::parse(scenarioJson), "save.json");
    Application app(Application::HeadlessOptions(sc, std::nullopt));
    app.registry().Register<CoinCounter>("CoinCounter");
    app.world().scenes().AddBuiltin("Coins", R"({"format": 1, "objects": [
        {"name": "Counter", "components": [{"type": "CoinCounter"}]}]})");
    return ScenarioRunner(app).Run(sc);
}

TEST(ScenarioRun, SeedsTheSaveFileAndReportsTheStore) {
    const auto dir =
        std::filesystem::path(testing::TempDir()) / ("ew_scenario_save_" + std::to_string(getpid()));
    // The process id keeps test processes running side by side apart; clearing the folder removes
    // what an earlier process with the same id may have left.
    std::filesystem::remove_all(dir);
    const std::string dataDir = "\"data_dir\": " + Json(dir.string()).dump() + ", ";
    const ScenarioResult seeded = PlayWithSaves("{" + dataDir + R"("scene": "Coins",
        "save": {"PNAME": "Ann", "COIN": "250"}, "steps": [{"frames": 2}]})");
    ASSERT_TRUE(seeded.passed) << seeded.message;
    // The store keeps the order the file gives, not the keys' sorted order.
    EXPECT_EQ(seeded.report["save"].dump(), R"({"PNAME":"Ann","COIN":"251"})");
    const auto& log = seeded.report["log"];
    EXPECT_NE(std::find(log.begin(), log.end(), "name Ann"), log.end()) << log.dump();
    std::vector<std::string> keys;
    for (const auto& item : seeded.report.items()) keys.push_back(item.key());
    // Only the first five keys and their order are checked. A shorter report would be padded with
    // empty strings and fail the comparison.
    keys.resize(5);
    EXPECT_EQ(keys, (std::vector<std::string>{"frames", "scene", "log", "failed_step", "save"}));

    // The next run in the same folder reads the enciphered file the first one left.
    const ScenarioResult again =
        PlayWithSaves("{" + dataDir + R"("scene": "Coins", "steps": [{"frames": 1}]})");
    // No save block this time, so the name and the 251 that became 252 both come from the file.
    EXPECT_EQ(again.report["save"].dump(), R"({"PNAME":"Ann","COIN":"252"})");

    // A damaged file is kept aside under the run clock's time stamp, and the game starts afresh.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::ofstream(entry.path()) << "damaged";
    const ScenarioResult damaged =
        PlayWithSaves("{" + dataDir + R"("scene": "Coins", "steps": [{"frames": 1}]})");
    EXPECT_EQ(damaged.report["save"].dump(), R"({"COIN":"1"})");
    // The scenario sets no clock, so the stamp shows the run clock's default start, midnight UTC
    // on 2026-01-01.
    EXPECT_NE(damaged.report["log"].dump().find(".savedata.json.unreadable-20260101T000000Z"), std::string::npos)
        << damaged.report["log"].dump();
    std::filesystem::remove_all(dir);

    EXPECT_EQ(Play(R"({"scene": "Empty"})").result.report["save"].dump(), "{}");
}

// A run that takes no screenshot loads its pictures' sizes, which the layout reads, and not their
// pixels; one with a screenshot step keeps their files, and after drawing them still holds no
// decoded pixels: those went to the GPU.
TEST(ScenarioRun, PicturesKeepTheirFilesOnlyWhenTheRunTakesScreenshotsAndNoPixelsAfterDrawing) {
    const auto dir =
        std::filesystem::path(testing::TempDir()) / ("ew_scenario_shot_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The run without a screenshot goes first, so it has been checked even where the second has to
    // skip for want of GL.
    for (const bool shoots : {false, true}) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Load opens it. The second pass overwrites the first one's file.
        std::ofstream(dir / "run.json") << (shoots ? R"({"scene": "Option", "steps": [{"frames": 3},
                                                          {"screenshot": "option.png"}]})"
                                                   : R"({"scene": "Option", "steps": [{"frames": 3}]})");
        const Scenario sc = Scenario::Load(dir / "run.json");
        Application app(Application::HeadlessOptions(sc, std::nullopt));
        const ScenarioResult r = ScenarioRunner(app).Run(sc);
        if (shoots && !r.passed && r.message.find("screenshots need GL") != std::string::npos)
            GTEST_SKIP() << r.message;
        ASSERT_TRUE(r.passed) << shoots << ": " << r.message;
        int pictures = 0;
        for (const UiImage* image : app.world().FindObjectsOfType<UiImage>()) {
            if (!image->image() || image->sprite.empty()) continue;
            ++pictures;
            const Image& picture = *image->image();
            EXPECT_GT(picture.width, 0) << image->sprite.key;
            EXPECT_GT(picture.height, 0) << image->sprite.key;
            EXPECT_TRUE(picture.rgba.empty()) << image->sprite.key;
            EXPECT_EQ(picture.encoded != nullptr, shoots) << image->sprite.key;
        }
        // Without this the test would pass on a screen where the loop found nothing to check.
        EXPECT_GT(pictures, 0) << "the Option screen shows no picture";
        if (!shoots) {
            // Screenshot gives back an optional error text, so a screenshot that went through has
            // no text to hold the phrase and fails here.
            EXPECT_NE(app.Screenshot(dir / "refused.png").value_or("").find("without their pixels"),
                      std::string::npos);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ew
