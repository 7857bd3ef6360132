/*
 * Feeds small JSON texts to Scenario::Parse and, where the text itself is at fault, files on disk
 * to Scenario::Load. The first tests check the fields and typed steps that a good text yields, and
 * the values left when a key is absent. The last two expect a ScenarioError whose message holds
 * both the source's name and the path of the field at fault. Parse takes JSON already read plus a
 * name for messages, so its tests touch no disk. Load reads the text as well, which is why number
 * range and nesting depth are tested through it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Scenario.h"

namespace ew {
namespace {

TEST(ScenarioParse, ReadsEveryStepKind) {
    const Json doc = Json::parse(R"({
        "clock": {"utc": "2026-12-22T09:30:00Z", "local_date": 20261222}, "seed": 7, "scene": "Empty",
        "steps": [{"frames": 3}, {"seconds": 0.5}, {"tap": [540, 960]}, {"click": "Canvas/Start"},
                  {"tap_object": "Stage/Bomb"}, {"until": "scene == Empty", "max_frames": 5},
                  {"advance_clock": 3600}]})");
    const Scenario sc = Scenario::Parse(doc, "s.json");
    EXPECT_EQ(sc.utc, "2026-12-22T09:30:00Z");
    EXPECT_EQ(sc.localDate, 20261222);
    EXPECT_EQ(sc.seed, 7u);
    // Must be an ASSERT: the lines below index up to steps[6], and a shorter list would be read
    // past its end.
    ASSERT_EQ(sc.steps.size(), 7u);
    // std::get throws if the step holds another kind, so each of these lines checks the kind as
    // well as the value, and with them the order of the steps.
    EXPECT_EQ(std::get<step::Frames>(sc.steps[0]).count, 3);
    EXPECT_DOUBLE_EQ(std::get<step::Seconds>(sc.steps[1]).seconds, 0.5);
    EXPECT_EQ(std::get<step::Tap>(sc.steps[2]).point, Vec2(540, 960));
    EXPECT_EQ(std::get<step::Click>(sc.steps[3]).path, "Canvas/Start");
    EXPECT_EQ(std::get<step::TapObject>(sc.steps[4]).path, "Stage/Bomb");
    EXPECT_EQ(std::get<step::Until>(sc.steps[5]).maxFrames, 5);
    EXPECT_DOUBLE_EQ(std::get<step::AdvanceClock>(sc.steps[6]).seconds, 3600);
    // The index in the text comes from the caller and the word from the step's kind, so the two
    // arguments have to be passed in step with each other.
    EXPECT_EQ(DescribeStep(5, sc.steps[5]), "steps[5] (until)");
}

TEST(ScenarioParse, ReadsAStageToOpenTheWatchedPathsAndSnapshots) {
    const Scenario sc = Scenario::Parse(Json::parse(R"({"stage": "Burnables", "watch": ["Blocks/A", "Goal"],
        "steps": [{"snapshot": "lit"}]})"),
                                        "s.json");
    EXPECT_EQ(sc.stage, "Burnables");
    EXPECT_EQ(sc.scene, "Load");  // a stage is opened through the start-up scene
    EXPECT_EQ(sc.watch, (std::vector<std::string>{"Blocks/A", "Goal"}));
    EXPECT_EQ(std::get<step::Snapshot>(sc.steps[0]).label, "lit");
    EXPECT_EQ(DescribeStep(0, sc.steps[0]), "steps[0] (snapshot)");
    // A scenario that names just a scene leaves the stage unset, which is distinct from an empty
    // name; an empty one is refused in the table of malformed files.
    EXPECT_FALSE(Scenario::Parse(Json::parse(R"({"scene": "Empty"})"), "s.json").stage.has_value());
}

TEST(ScenarioParse, DefaultsWhenLeftOut) {
    const Scenario sc = Scenario::Parse(Json::parse(R"({"scene": "Empty"})"), "s.json");
    // The clock is compared with the named constants and may change with them, while the seed and
    // the screen size are literals here: a new default for those means editing this test.
    EXPECT_EQ(sc.utc, Scenario::kDefaultUtc);
    EXPECT_EQ(sc.localDate, Scenario::kDefaultLocalDate);
    EXPECT_EQ(sc.seed, 0u);
    EXPECT_FALSE(sc.dataDir.has_value());
    EXPECT_TRUE(sc.steps.empty());
    EXPECT_EQ(sc.screenWidth, 1080);
    EXPECT_EQ(sc.screenHeight, 1920);
}

// The tap lies past the default width of 1080, so it passes only if the range check uses the
// screen named in the same text. It also equals the width and height exactly, which fixes the
// upper bounds as inclusive.
TEST(ScenarioParse, TakesTapsOnTheScreenItNames) {
    const Scenario sc = Scenario::Parse(
        Json::parse(R"({"scene": "Empty", "screen": [1440, 1920], "steps": [{"tap": [1440, 1920]}]})"),
        "s.json");
    EXPECT_EQ(sc.screenWidth, 1440);
    EXPECT_EQ(sc.screenHeight, 1920);
    EXPECT_EQ(std::get<step::Tap>(sc.steps[0]).point, Vec2(1440, 1920));
}

// The word form sets the mode. The object form here gives no mode, so it stays Ready and just the
// listed placements go without fill. The top-level mode and the mode of an ads step are kept
// apart: Skip and Fail in the same scenario.
TEST(ScenarioParse, ReadsTheAdNetworksModeAsAWordOrWithPlacementsWithoutFill) {
    const Scenario word = Scenario::Parse(OrderedJson::parse(R"({"scene": "Empty", "ads": "skip",
        "steps": [{"ads": "fail"}]})"),
                                          "s.json");
    EXPECT_EQ(word.ads, TestAdMode::Skip);
    EXPECT_TRUE(word.adsNoFill.empty());
    EXPECT_EQ(std::get<step::Ads>(word.steps[0]).mode, TestAdMode::Fail);
    EXPECT_EQ(DescribeStep(0, word.steps[0]), "steps[0] (ads)");
    const Scenario object = Scenario::Parse(
        OrderedJson::parse(R"({"scene": "Empty", "ads": {"no_fill": ["video_30", "rewardedVideo"]}})"), "s.json");
    EXPECT_EQ(object.ads, TestAdMode::Ready);
    EXPECT_EQ(object.adsNoFill, (std::set<std::string>{"rewardedVideo", "video_30"}));
    EXPECT_EQ(Scenario::Parse(OrderedJson::parse(R"({"scene": "Empty"})"), "s.json").ads, TestAdMode::Ready);
}

TEST(ScenarioParse, ReadsSaveKeysAsStoredStringsInTheFilesOrder) {
    const Scenario sc = Scenario::Parse(OrderedJson::parse(R"({"scene": "Empty",
        "save": {"STAGE": "12", "PNAME": "Ann", "CHARACTER": "{\"target\":[]}"}})"),
                                        "s.json");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // A vector of pairs compares in order, and the keys are not alphabetical, so a reader that
    // sorted them would fail here. CHARACTER holds JSON text: its escapes are undone once and the
    // result stays a string, not an object.
    EXPECT_EQ(sc.save, (Pairs{{"STAGE", "12"}, {"PNAME", "Ann"}, {"CHARACTER", R"({"target":[]})"}}));
    EXPECT_TRUE(Scenario::Parse(Json::parse(R"({"scene": "Empty"})"), "s.json").save.empty());
}

TEST(ScenarioParse, RefusesMalformedFilesNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each path ends with its closing quote, so 'steps[0]' cannot match a message about
    // 'steps[0].tap'. Two step kinds in one object blame the step as a whole; a missing or
    // misplaced max_frames is named itself. The sn of 3000000000 is above 2147483647, the largest
    // signed 32-bit value. The tap at x 1000 would fit the default screen but not the 720 wide one
    // named beside it.
    const Case cases[] = {
        {R"({"steps": []})", "field 'scene'"},
        {R"({"scene": "../etc"})", "field 'scene'"},
        {R"({"scene": "Empty", "speed": 2})", "field 'speed'"},
        {R"({"scene": "Empty", "seed": -1})", "field 'seed'"},
        {R"({"scene": "Empty", "clock": {"utc": 5}})", "field 'clock.utc'"},
        {R"({"scene": "Empty", "clock": {"local_date": "today"}})", "field 'clock.local_date'"},
        {R"({"scene": "Empty", "steps": {}})", "field 'steps'"},
        {R"({"scene": "Empty", "steps": [{"frames": -2}]})", "field 'steps[0].frames'"},
        {R"({"scene": "Empty", "steps": [{"frames": 1}, {"jump": 1}]})", "field 'steps[1].jump'"},
        {R"({"scene": "Empty", "steps": [{"frames": 1, "seconds": 2}]})", "field 'steps[0]'"},
        {R"({"scene": "Empty", "steps": [{"tap": [2000, 5]}]})", "field 'steps[0].tap'"},
        {R"({"scene": "Empty", "steps": [{"tap": "middle"}]})", "field 'steps[0].tap'"},
        {R"({"scene": "Empty", "steps": [{"until": "scene == Empty"}]})", "field 'steps[0].max_frames'"},
        {R"({"scene": "Empty", "steps": [{"frames": 1, "max_frames": 3}]})", "field 'steps[0].max_frames'"},
        {R"({"scene": "Empty", "steps": [{"seconds": "soon"}]})", "field 'steps[0].seconds'"},
        {R"({"scene": "Empty", "steps": [{"click": ""}]})", "field 'steps[0].click'"},
        {R"({"scene": "Empty", "save": ["COIN", "1"]})", "field 'save'"},
        {R"({"scene": "Empty", "save": {"COIN": 250}})", "field 'save.COIN'"},
        {R"({"scene": "Empty", "save": {"": "1"}})", "field 'save'"},
        {R"({"scene": "Empty", "ads": "later"})", "field 'ads'"},
        {R"({"scene": "Empty", "ads": {"mode": 3}})", "field 'ads.mode'"},
        {R"({"scene": "Empty", "ads": {"no_fill": "video"}})", "field 'ads.no_fill'"},
        {R"({"scene": "Empty", "steps": [{"net": "fly"}]})", "field 'steps[0].net'"},
        {R"({"scene": "Empty", "steps": [{"net": {}}]})", "field 'steps[0].net'"},
        {R"({"scene": "Empty", "steps": [{"net": {"lobby": {}}}]})", "field 'steps[0].net.lobby'"},
        {R"({"scene": "Empty", "steps": [{"net": {"room": {"sn": 3000000000}}}]})", "field 'steps[0].net.room.sn'"},
        {R"({"scene": "Empty", "steps": [{"net": {"player": {"pl": [1]}}}]})", "field 'steps[0].net.player.pl'"},
        {R"({"scene": "Empty", "ads": {"no_fill": [""]}})", "field 'ads.no_fill[0]'"},
        {R"({"scene": "Empty", "ads": {"when": 1}})", "field 'ads.when'"},
        {R"({"scene": "Empty", "steps": [{"ads": "sometimes"}]})", "field 'steps[0].ads'"},
        {R"({"scene": "Empty", "screen": [1080]})", "field 'screen'"},
        {R"({"scene": "Empty", "screen": [1080, 10]})", "field 'screen'"},
        {R"({"scene": "Empty", "screen": [1080.5, 1920]})", "field 'screen'"},
        {R"({"scene": "Empty", "screen": [720, 1280], "steps": [{"tap": [1000, 5]}]})",
         "field 'steps[0].tap'"},
        {R"({"scene": "Classic", "stage": "001"})", "field 'stage'"},
        {R"({"stage": ""})", "field 'stage'"},
        {R"({"scene": "Empty", "watch": "Goal"})", "field 'watch'"},
        {R"({"scene": "Empty", "watch": ["Goal", 3]})", "field 'watch[1]'"},
        {R"({"scene": "Empty", "steps": [{"snapshot": ""}]})", "field 'steps[0].snapshot'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Scenario::Parse(Json::parse(c.json), "bad.json");
            // Reached when Parse returns without throwing. It records the failure and goes on, so
            // one accepted row does not hide the rows after it.
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

// Faults of the text itself, found by the reader before any field is looked at: the file is refused
// naming the field, as the checks of the fields do.
TEST(ScenarioParse, RefusesNumbersAndNestingTheReaderCannotHold) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::path(testing::TempDir()) / ("ew_scenario_text_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The outer object and the steps list are two of the levels, hence the minus 2: nested(4)
    // gives "steps": [[[]]]. Levels must be at least 2, since a negative count would turn into a
    // huge string length.
    const auto nested = [](int levels) {  // steps[0] is a list nesting to `levels` in all
        return R"({"scene": "Empty", "steps": [)" + std::string(levels - 2, '[') + std::string(levels - 2, ']') +
               "]}";
    };
    // Strings rather than the pointers used above, because nested() builds its text at run time
    // and a pointer into that temporary would dangle.
    struct Case {
        std::string json;
        std::string message;
    };
    // 1e400 is beyond a double, whose largest value is about 1.8e308. The path for the 10,000
    // levels is left without a closing quote because the real one runs on deeper. The last two
    // rows sit on either side of kMaxJsonDepth, while the messages spell out 256: change the
    // constant and these texts must follow.
    const Case cases[] = {
        {R"({"scene": "Empty", "steps": [{"seconds": 1e400}]})", "field 'steps[0].seconds': the number 1e400"},
        {R"({"scene": "Empty", "steps": [{"frames": 1}, {"advance_clock": -1e400}]})",
         "field 'steps[1].advance_clock': the number -1e400"},
        {R"({"scene": "Empty", "steps": [{"tap": [540, 1e400]}]})", "field 'steps[0].tap[1]'"},
        {nested(10'000), "field 'steps[0][0][0][0]"},
        {nested(10'000), "nest deeper than 256 levels"},
        {nested(kMaxJsonDepth + 1), "nest deeper than 256 levels"},
        // At the limit the reader lets it through, and the step's own check refuses it.
        {nested(kMaxJsonDepth), "field 'steps[0]': expected an object with one step kind"},
    };
    for (const Case& c : cases) {
        // The deepest texts run to some 20,000 characters, so the trace shows just their start.
        SCOPED_TRACE(c.json.substr(0, 80));
        const auto file = dir / "bad.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it. Each row overwrites the text of the one before.
        std::ofstream(file) << c.json;
        try {
            Scenario::Load(file);
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& e) {
            const std::string what = e.what();
            // Load is given no separate name, so the message has to carry the path of the file it
            // read.
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // The checks in the loop do not return on failure, so the folder is removed after failed rows
    // too.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ew
