// The closet, the purchase with coins, the login bonus calendar and the lives panel end to end: each
// scenario starts the game headless from its start-up scene, reaches the screen through the home
// menu with clicks as a player does, and the tests read the report (save store, analytics, sounds,
// watched objects) and the world the run leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "foundation/Serialization.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "progression/CharacterCatalog.h"
#include "progression/CloakCharacter.h"
#include "progression/LifeClock.h"
#include "services/AnalyticsConst.h"

namespace ew {
namespace {

// The start, a tap that starts the stage, and the way home; the stage is left before it ends.
constexpr const char* kHome = R"({"until": "classic.walker != null", "max_frames": 180}, {"seconds": 1.0},
    {"tap": [540, 1500]}, {"click": "Canvas/MainUI/MainUIBottom/Home"}, {"frames": 5})";
// Repeats kHome's steps up to the home button, then goes on to the closet without kHome's pause of
// 5 frames. Like kHome it is a bare run of JSON objects without brackets, so a test appends its
// own steps as text that begins with a comma. The scene must change within 5 frames; the 10 frames
// after that let the new scene settle before anything is pressed or read.
constexpr const char* kCloset = R"({"until": "classic.walker != null", "max_frames": 180}, {"seconds": 1.0},
    {"tap": [540, 1500]}, {"click": "Canvas/MainUI/MainUIBottom/Home"}, {"click": "Canvas/ScrollHomeUI2/Closet"},
    {"until": "scene == Cloak", "max_frames": 5}, {"frames": 10})";

// The clock's start without one given: 2026-01-01T00:00:00Z, local date 20260101.
constexpr const char* kToday = "20260101";
// One tick is 100 ns, so a second holds 10,000,000 of them. Kept as a 64-bit value because the
// product in kStartTicks goes far beyond 32 bits.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 2026-01-01T00:00:00Z in ticks of 100 ns since 0001-01-01.
constexpr std::int64_t kStartTicks = 739616LL * 86400 * kTicksPerSecond;

// Keeps the application alive next to its result, so a test can still search the world after the
// run. Tests that take just the result from the temporary Play returns let the application go at
// the end of that statement and can read the report alone.
struct Played {
    ScenarioResult result;
    std::unique_ptr<Application> app;
};

// Pastes the arguments into one JSON document as raw text. The save, watch and clock must be
// complete JSON values, while the steps come without their square brackets, which are added here.
// For example Make("{}", "A") builds {"scene": "Load", "save": {}, "steps": [A], "watch": []}.
Scenario Make(const std::string& save, const std::string& steps, const std::string& watch = "[]",
              const std::string& clock = "") {
    std::string doc =
        R"({"scene": "Load", "save": )" + save + R"(, "steps": [)" + steps + R"(], "watch": )" + watch;
    // The key is left out altogether when no clock is given, so the run begins at the default
    // start that kStartTicks and kToday describe.
    if (!clock.empty()) doc += R"(, "clock": )" + clock;
    // The closing brace is added last because the clock, when there is one, has to go inside the
    // same object.
    return Scenario::Parse(Json::parse(doc + "}"), "closet.json");
}

// The application sits on the heap and is owned by the returned value, while the runner is a local
// that works on it by reference and is gone when this returns. The world is therefore left as the
// last step made it.
Played Play(const Scenario& scenario) {
    Played run;
    run.app = std::make_unique<Application>(Application::HeadlessOptions(scenario, std::nullopt));
    ScenarioRunner runner(*run.app);
    run.result = runner.Run(scenario);
    return run;
}

// A key missing from the save gives the text "(absent)" instead of an error, so a comparison fails
// with a readable message. Stored values are read as strings, numbers included, which is why the
// tests compare with "150" and not 150.
std::string Saved(const ScenarioResult& r, const std::string& key) {
    const auto& save = r.report["save"];
    return save.contains(key) ? save[key].get<std::string>() : "(absent)";
}

// True from the first match on, so an event sent twice passes just like one sent once.
bool Sent(const ScenarioResult& r, const std::string& token) {
    for (const auto& t : r.report["analytics"])
        if (t == token) return true;
    return false;
}

// Looks for one clip among those the run recorded on a channel, at any time in the run. The
// background music is not searched here; its test reads a separate entry of the audio report.
bool Heard(const ScenarioResult& r, const std::string& channel, const std::string& clip) {
    for (const auto& c : r.report["audio"]["heard"][channel])
        if (c == clip) return true;
    return false;
}

// A field of a component of a watched object, as the report writes it.
OrderedJson Field(const OrderedJson& watched, const std::string& type, const std::string& field) {
    // The first component of the type decides; a second one of the same type on the object would
    // not be looked at.
    for (const auto& c : watched["components"])
        if (c["type"] == type) return c["fields"][field];
    // With no such component the result is a JSON null. It compares unequal to any expected text
    // or number, so an EXPECT_EQ fails and prints it, but a caller that converts the result to a
    // string or a double needs the component to exist.
    return nullptr;
}

// The state at the end of the run. Each snapshot carries its own "watch" object of the same shape,
// and Field reads both. The path must be spelt exactly as in the watch list given to Make.
OrderedJson Watched(const ScenarioResult& r, const std::string& path) {
    return r.report["watch"][path];
}

// The save keeps the character list as a JSON text inside a JSON string, so Saved takes out the
// string and it is parsed a second time here. The number is a position in that list, the same one
// the grid uses in its cell names: 24 is the character behind Chara24. A position past the end
// throws.
CloakCharacter StoredCharacter(const ScenarioResult& r, int charNo) {
    const auto list =
        Serialization<CloakCharacter>::FromJson(OrderedJson::parse(Saved(r, "CHARACTER"))).ToList();
    return list.at(static_cast<std::size_t>(charNo));
}

// A save of a player who has cleared 10 stages and has claimed today's login bonus already.
std::string SaveWith(const std::string& extra) {
    // The claim date equals the run's local date, which keeps the login calendar from opening over
    // the home screen and getting in the way of the closet button. The extra pairs come without
    // braces, and the comma before them is added just when there are some, since JSON allows no
    // trailing comma.
    return std::string(R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "10", "LAST_GET_DATE": ")") + kToday +
           "\"" + (extra.empty() ? "" : ", " + extra) + "}";
}

// The random number in the name keeps runs from finding one another's saves. Nothing deletes the
// folder here: the test that asks for it removes it after its last run, because the second run
// must still find what the first one stored.
std::filesystem::path FreshFolder() {
    std::random_device entropy;
    auto dir = std::filesystem::temp_directory_path() / ("emberwalk-closet-" + std::to_string(entropy()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A macro and not a function: a failed ASSERT_TRUE returns from the function it stands in, so
// inside a helper it would leave the helper and let the test go on reading an incomplete report.
// On failure the runner's message and the log are printed.
#define ASSERT_PASSED(r) ASSERT_TRUE((r).passed) << (r).message << "\n" << (r).report["log"].dump()

// --- the closet ---------------------------------------------------------------------------------

TEST(ClosetScenario, OpeningShowsTheGridTheChosenCharacterOnItsStandAndPlaysTheClosetMusic) {
    const Played run =
        Play(Make(SaveWith(R"("COIN": "1234567", "RED_PORTION": "3", "BLUE_PORTION": "12")"), kCloset,
                  R"(["Canvas/Chosen/CharName", "Canvas/TopBar/CoinText", "Canvas/TopBar/RedText",
                                  "Canvas/TopBar/BlueText", "Canvas/CharaGrid/Chara0/Button/Lock",
                                  "Canvas/CharaGrid/Chara35/Button/Lock", "Canvas/Chosen/Reality"])"));
    const ScenarioResult& r = run.result;
    ASSERT_PASSED(r);
    // The save names no chosen character, so this is the one shown by default.
    EXPECT_EQ(Field(Watched(r, "Canvas/Chosen/CharName"), "Text", "text"), "Anthony");
    EXPECT_EQ(Field(Watched(r, "Canvas/TopBar/CoinText"), "Text", "text"), "1234567");
    // Potion counts are padded to two digits, 3 as "03" and 12 unchanged, while the coin balance
    // is shown without padding or separators.
    EXPECT_EQ(Field(Watched(r, "Canvas/TopBar/RedText"), "Text", "text"), "03");
    EXPECT_EQ(Field(Watched(r, "Canvas/TopBar/BlueText"), "Text", "text"), "12");
    // The lock is an icon over the cell, gone for the unlocked one.
    EXPECT_EQ(Watched(r, "Canvas/CharaGrid/Chara0/Button/Lock")["active"], false);
    EXPECT_EQ(Watched(r, "Canvas/CharaGrid/Chara35/Button/Lock")["active"], true);
    // A common character's strip is one unit wide.
    EXPECT_EQ(Field(Watched(r, "Canvas/Chosen/Reality"), "RectTransform", "sizeDelta"),
              OrderedJson::parse("[120, 120]"));
    EXPECT_EQ(r.report["audio"]["bgm"], "BGM_Cloak");
    // One of three voice clips is played, and the test accepts whichever it was.
    EXPECT_TRUE(Heard(r, "voice", "clear_1") || Heard(r, "voice", "clear_2") || Heard(r, "voice", "clear_3"));
    EXPECT_TRUE(Sent(r, AnalyticsConst::KEY_037)) << "the first visit is counted";
    EXPECT_EQ(Saved(r, "FIRST_CLOAK"), "1");
    // Searching the whole world by tag also finds a model left over elsewhere, so a count of one
    // rules out duplicates. It must be a fatal check because the next line reads the first entry.
    const auto models = run.app->world().FindGameObjectsWithTag("PlayerBody");
    ASSERT_EQ(models.size(), 1u) << "one model stands on the stand";
    EXPECT_TRUE(models[0]->transform().IsChildOf(run.app->world().FindWithTag("Stage")->transform()));
}

// The overlay's contents are read from the snapshot taken while it is open, since the final watch
// describes it after the close. The last step presses a grid cell again once the overlay is gone.
TEST(ClosetScenario, ALockedCharacterShowsItsCounterAndThresholdAndCloseLeavesTheGridPressable) {
    // Ralph opens at 90 stages; 45 are reached.
    const std::string steps = std::string(kCloset) + R"(, {"click": "Canvas/CharaGrid/Chara9/Button"},
        {"until": "active UnlockUI == true", "max_frames": 2}, {"frames": 5}, {"snapshot": "open"},
        {"click": "UnlockUI/Window/Close"}, {"frames": 2}, {"click": "Canvas/CharaGrid/Chara0/Button"})";
    // The save is written out in full because SaveWith fixes the reached stage at 10. The claim
    // date is again the run's own day, so no calendar opens.
    const Played run = Play(Make(
        R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "45", "LAST_GET_DATE": "20260101"})", steps,
        R"(["UnlockUI", "UnlockUI/Window/Title", "UnlockUI/Window/LockPanel/Info1", "UnlockUI/Window/LockPanel/Info2",
                                  "UnlockUI/Window/LockPanel/NowNum", "UnlockUI/Window/LockPanel/EndNum",
                                  "UnlockUI/Window/LockPanel/Progress", "UnlockUI/Window/BuyPanel"])"));
    const ScenarioResult& r = run.result;
    ASSERT_PASSED(r);
    const auto& open = r.report["snapshots"][0]["watch"];
    EXPECT_EQ(Field(open["UnlockUI/Window/Title"], "Text", "text"), "Ralph");
    EXPECT_EQ(Field(open["UnlockUI/Window/LockPanel/Info1"], "Text", "text"), "LV");
    EXPECT_EQ(Field(open["UnlockUI/Window/LockPanel/Info2"], "Text", "text"), "CLEAR");
    // Both numbers are padded to three digits: 45 becomes "045" and 90 becomes "090".
    EXPECT_EQ(Field(open["UnlockUI/Window/LockPanel/NowNum"], "Text", "text"), "045");
    EXPECT_EQ(Field(open["UnlockUI/Window/LockPanel/EndNum"], "Text", "text"), "090");
    // The bar shows the reached share of the threshold, 45 / 90 = 0.5, compared with a tolerance
    // because it is a floating-point value.
    EXPECT_NEAR(Field(open["UnlockUI/Window/LockPanel/Progress"], "Slider", "value").get<double>(), 0.5,
                1e-6);
    // A character opened by stages shows the lock panel and hides the purchase panel; the next
    // test covers a character with a price.
    EXPECT_EQ(open["UnlockUI/Window/BuyPanel"]["active"], false);
    EXPECT_EQ(Watched(r, "UnlockUI")["active"], false) << "closed by its close button";
    EXPECT_TRUE(Heard(r, "se", "SE_PopUP"));
    // Pressing the one on show again saves nothing new and keeps its model.
    EXPECT_EQ(Saved(r, "CLOAK"), "0");
    // Chara0 was already on the stand, so pressing it must not leave a second model there.
    EXPECT_EQ(run.app->world().FindGameObjectsWithTag("PlayerBody").size(), 1u);
}

TEST(ClosetScenario, BuyingTakesExactlyThePriceAndOneCoinShortCannotBuy) {
    // The times fit around the counting label. The snapshot "paused" is taken 0.5 s after the
    // press, within the 0.7 s for which the old balance is held. Another 1.5 s make 2.0 s, past
    // the 1.7 s at which hold and one-second count are over, so the final watch shows the settled
    // number.
    const std::string steps = std::string(kCloset) + R"(, {"click": "Canvas/CharaGrid/Chara24/Button"},
        {"until": "active UnlockUI == true", "max_frames": 2}, {"frames": 2}, {"snapshot": "panel"},
        {"click": "UnlockUI/Window/BuyPanel/BuyButton"}, {"seconds": 0.5}, {"snapshot": "paused"},
        {"seconds": 1.5})";
    const std::string watch =
        R"(["UnlockUI", "UnlockUI/Window/BuyPanel/Price", "UnlockUI/Window/BuyPanel/BuyButton",
                                  "UnlockUI/Window/BuyPanel/Short",
                                  "Canvas/TopBar/CoinText", "Canvas/CharaGrid/Chara24/Button/Lock"])";
    // The two cases stand on either side of the price: exactly 8000 must buy, and 7999 must not.
    struct Case {
        int coins;
        bool bought;
    };
    for (const Case c : {Case{8000, true}, Case{7999, false}}) {
        SCOPED_TRACE(c.coins);
        // The same steps run in both cases, so the buy button is clicked even when it is disabled.
        // With 7999 coins that click must leave everything as it was.
        const Played run =
            Play(Make(SaveWith("\"COIN\": \"" + std::to_string(c.coins) + "\""), steps, watch));
        const ScenarioResult& r = run.result;
        ASSERT_PASSED(r);
        const auto& panel = r.report["snapshots"][0]["watch"];
        EXPECT_EQ(Field(panel["UnlockUI/Window/BuyPanel/Price"], "Text", "text"), "8000");
        // The button's state, the shortage text, the unlock, the event and the overlay all follow
        // from the one flag, so each line checks the purchase in one case and its absence in the
        // other.
        EXPECT_EQ(Field(panel["UnlockUI/Window/BuyPanel/BuyButton"], "Button", "interactable"), c.bought);
        // 8000 - 7999 = 1, which also covers the singular "COIN". With enough money the label is
        // present but empty.
        EXPECT_EQ(Field(panel["UnlockUI/Window/BuyPanel/Short"], "Text", "text"),
                  c.bought ? "" : "NEED 1 MORE COIN");
        const auto& paused = r.report["snapshots"][1]["watch"];
        // The balance is shown as it was for 0.7 s, then counted to the new one.
        EXPECT_EQ(Field(paused["Canvas/TopBar/CoinText"], "Text", "text"), std::to_string(c.coins));
        // The balance after the run: 8000 - 8000 = 0 when bought, 7999 untouched when not. The
        // label and the save must agree on it.
        const std::string left = c.bought ? "0" : std::to_string(c.coins);
        EXPECT_EQ(Field(Watched(r, "Canvas/TopBar/CoinText"), "Text", "text"), left);
        EXPECT_EQ(Saved(r, "COIN"), left);
        EXPECT_EQ(StoredCharacter(r, 24)._unlockState, c.bought);
        EXPECT_EQ(Sent(r, AnalyticsConst::KEY_025), c.bought);
        EXPECT_EQ(Watched(r, "UnlockUI")["active"], !c.bought) << "a purchase closes the overlay";
        EXPECT_EQ(Watched(r, "Canvas/CharaGrid/Chara24/Button/Lock")["active"], !c.bought);
        // CLOAK holds the number of the character being worn. It stays at 0 after the purchase of
        // 24, so wearing a bought character takes a separate press in the grid.
        EXPECT_EQ(Saved(r, "CLOAK"), "0") << "buying does not choose";
    }
}

// The number a label shows at a snapshot, or -1 when it shows no plain integer.
int ShownAt(const OrderedJson& snapshot, const std::string& path) {
    const std::string text = Field(snapshot["watch"][path], "Text", "text").get<std::string>();
    // Any sign, space or letter makes the result -1: "+50" gives -1, while "045" gives 45. As
    // balances are never negative in these tests, -1 also fails every bound in ExpectCounted.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos ? std::stoi(text) : -1;
}

// A count seen at successive snapshots: first the old balance, then strictly between the two and
// moving one way, then the new balance.
void ExpectCounted(const OrderedJson& snapshots, std::size_t first, std::size_t last, const std::string& path,
                   int from, int to) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ShownAt(snapshots[first], path), from) << "held at the old value";
    // Starting from the old value makes the first in-between snapshot prove that the count has
    // already moved.
    int previous = from;
    // The first and last snapshots are compared exactly, so the loop covers those between them.
    // With first 0 and last 4 it visits 1, 2 and 3.
    for (std::size_t i = first + 1; i < last; ++i) {
        const int shown = ShownAt(snapshots[i], path);
        SCOPED_TRACE(snapshots[i]["label"].get<std::string>());
        // Taking the smaller and the larger of the two ends lets one check serve both directions,
        // 20000 down to 12000 as well as 50 up to 150. The bounds are strict: a label that has
        // jumped to the end early, or has not left the start, fails.
        EXPECT_GT(shown, std::min(from, to));
        EXPECT_LT(shown, std::max(from, to));
        EXPECT_TRUE(to > from ? shown > previous : shown < previous) << shown << " after " << previous;
        previous = shown;
    }
    EXPECT_EQ(ShownAt(snapshots[last], path), to) << "ends on the new value";
}

// At 60 frames a second the waits add up to 36, 54, 72, 90 and 114 frames, which are the times in
// the labels. The hold ends at 0.7 s and the count at 1.7 s, so the first snapshot shows the old
// balance, the next three fall inside the count and the last comes after it.
TEST(ClosetScenario, APurchaseHoldsTheOldBalanceThenCountsItDownInOneSecond) {
    // Daniel costs 8000: 20000 become 12000, shown 0.7 s late and counted over 1 s.
    const std::string steps = std::string(kCloset) + R"(, {"click": "Canvas/CharaGrid/Chara24/Button"},
        {"until": "active UnlockUI == true", "max_frames": 2}, {"frames": 2},
        {"click": "UnlockUI/Window/BuyPanel/BuyButton"}, {"frames": 36}, {"snapshot": "0.6 s"},
        {"frames": 18}, {"snapshot": "0.9 s"}, {"frames": 18}, {"snapshot": "1.2 s"},
        {"frames": 18}, {"snapshot": "1.5 s"}, {"frames": 24}, {"snapshot": "1.9 s"})";
    const ScenarioResult r =
        Play(Make(SaveWith(R"("COIN": "20000")"), steps, R"(["Canvas/TopBar/CoinText"])")).result;
    ASSERT_PASSED(r);
    // Fatal, because the next line reads the snapshots by position, up to index 4.
    ASSERT_EQ(r.report["snapshots"].size(), 5u);
    ExpectCounted(r.report["snapshots"], 0, 4, "Canvas/TopBar/CoinText", 20000, 12000);
    EXPECT_EQ(Saved(r, "COIN"), "12000") << "the balance is stored at once, whatever the label shows";
}

// Two applications run one after the other on the same data folder. The first makes the choice in
// the closet and the second shows what a new launch makes of the stored save.
TEST(ClosetScenario, TheChoiceIsSavedAtOnceAndIsTheWalkerAfterARestart) {
    std::vector<CloakCharacter> list = CharacterCatalog::Characters();
    list[1]._unlockState = true;  // Logan, as a clear of 10 stages leaves him
    // The whole list is written, not just Logan, because characters are found by their position in
    // it.
    const std::string characters = ToCompactJson(Serialization<CloakCharacter>(list).ToJson());
    // Dumping the text once more as a JSON string adds the quotes and escapes the inner ones, so
    // [{"a":1}] becomes "[{\"a\":1}]". Pasted in without this, the list would be a nested array
    // and not the string the save holds. StoredCharacter undoes the same two layers.
    const std::string save = R"({"TUTORIAL_CLASSIC": "1", "FIRST_CLASSIC": "1", "REACH_STAGE": "10",
        "LAST_GET_DATE": "20260101", "CHARACTER": )" +
                             OrderedJson(characters).dump() + "}";
    const auto folder = FreshFolder();
    // One frame is allowed for the name to change, so the choice must take effect at once. The 20
    // frames after it give the old model time to go before models are counted.
    Scenario choose = Make(save, std::string(kCloset) + R"(, {"click": "Canvas/CharaGrid/Chara1/Button"},
        {"until": "text Canvas/Chosen/CharName == Logan", "max_frames": 1}, {"frames": 20})");
    // The folder is set on the parsed scenario, not through the JSON text. Both runs must be given
    // the same one.
    choose.dataDir = folder;
    const Played chosen = Play(choose);
    ASSERT_PASSED(chosen.result);
    EXPECT_EQ(Saved(chosen.result, "CLOAK"), "1");
    const auto models = chosen.app->world().FindGameObjectsWithTag("PlayerBody");
    ASSERT_EQ(models.size(), 1u) << "the old model goes, the new one stands";

    // The second launch brings an empty save of its own, so the choice it reports has to come from
    // the folder. It goes no further than the moment the walker exists.
    Scenario again = Make("{}", R"({"until": "classic.walker != null", "max_frames": 180})");
    again.dataDir = folder;
    const Played restarted = Play(again);
    std::filesystem::remove_all(folder);
    ASSERT_PASSED(restarted.result);
    EXPECT_EQ(Saved(restarted.result, "CLOAK"), "1");
    const auto walkers = restarted.app->world().FindGameObjectsWithTag("PlayerBody");
    ASSERT_EQ(walkers.size(), 1u);
    // The first model belongs to the world of the first application, so that run must be kept
    // alive until here; taking just its result would leave this pointer dangling.
    EXPECT_EQ(walkers[0]->name, models[0]->name) << "the stage's walker is the character chosen";
    EXPECT_NE(walkers[0]->name.find("Logan"), std::string::npos) << walkers[0]->name;
}

// --- the login bonus ----------------------------------------------------------------------------

constexpr const char* kClaim = R"(, {"until": "active Canvas/LoginBonusUI == true", "max_frames": 2},
    {"frames": 2}, {"snapshot": "calendar"}, {"click": "Canvas/LoginBonusUI/Get"}, {"frames": 5})";

// A page holds 15 days, and START_DAY names its first. With day 15 due and the last claim dated
// the day before, the run claims the final cell of days 1 to 15, moves the clock on by 86400 s,
// one day, and leaves the home screen and returns to it so that the calendar opens again.
TEST(LoginBonusScenario, TheLastDayOfAPageIsHighlightedBottomRightAndTheNextDayOpensTheNextPage) {
    const std::string steps = std::string(kHome) + kClaim + R"(, {"click": "Canvas/ItemGetUI/Close"},
        {"advance_clock": 86400}, {"click": "Canvas/ScrollHomeUI2/Classic"}, {"click": "Canvas/ScrollHomeUI/Back"},
        {"until": "active Canvas/LoginBonusUI == true", "max_frames": 2}, {"frames": 2})";
    const ScenarioResult r = Play(Make(R"({"TUTORIAL_CLASSIC": "1", "TOTAL_LOGIN_DAY": "15", "START_DAY": "1",
                                           "LAST_GET_DATE": "20251231", "COIN": "0"})",
                                       steps,
                                       R"(["Canvas/LoginBonusUI/Page/Today", "Canvas/LoginBonusUI/Top",
                                           "Canvas/LoginBonusUI/Page/Day16", "Canvas/LoginBonusUI/Page/Day15"])"))
                                 .result;
    ASSERT_PASSED(r);
    const auto& first = r.report["snapshots"][0]["watch"];
    EXPECT_EQ(Field(first["Canvas/LoginBonusUI/Top"], "Text", "text"), "Day15");
    // The first cell lies at 130, -165 and the last at 1010, -755. The larger x and the lower y
    // put the highlight at the bottom right.
    EXPECT_EQ(Field(first["Canvas/LoginBonusUI/Page/Today"], "RectTransform", "anchoredPosition"),
              OrderedJson::parse("[1010, -755]"));
    EXPECT_EQ(first["Canvas/LoginBonusUI/Page/Day15"]["active"], true);
    // A watched path with no object behind it is reported with a "missing" mark, which differs
    // from an object that exists but is inactive. The default of false covers entries without the
    // mark. Day 16 must not exist on the first page, nor day 15 on the second.
    EXPECT_EQ(first["Canvas/LoginBonusUI/Page/Day16"].value("missing", false), true);
    // Day 15 pays 5 blue potions; the next day begins the second page.
    EXPECT_EQ(Saved(r, "BLUE_PORTION"), "5");
    // TOTAL_LOGIN_DAY is the day to be claimed next, so claiming day 15 leaves 16. The second
    // calendar is opened but not claimed, and the number stays there.
    EXPECT_EQ(Saved(r, "TOTAL_LOGIN_DAY"), "16");
    EXPECT_EQ(Saved(r, "START_DAY"), "16");
    EXPECT_EQ(Field(Watched(r, "Canvas/LoginBonusUI/Top"), "Text", "text"), "Day16");
    EXPECT_EQ(Field(Watched(r, "Canvas/LoginBonusUI/Page/Today"), "RectTransform", "anchoredPosition"),
              OrderedJson::parse("[130, -165]"));
    EXPECT_EQ(Watched(r, "Canvas/LoginBonusUI/Page/Day15").value("missing", false), true);
}

TEST(LoginBonusScenario, ACharacterDayAnnouncesTheCharacterInsteadOfTheReceivedWindow) {
    const ScenarioResult r =
        Play(Make(R"({"TUTORIAL_CLASSIC": "1", "TOTAL_LOGIN_DAY": "7", "LAST_GET_DATE": "20251231"})",
                  std::string(kHome) + kClaim +
                      R"(, {"until": "active Canvas/CharacterUnlockUI == true", "max_frames": 60})",
                  R"(["Canvas/ItemGetUI", "Canvas/LoginBonusUI"])"))
            .result;
    ASSERT_PASSED(r);
    EXPECT_TRUE(StoredCharacter(r, 28)._unlockState) << "Pauwel opens on login day 7";
    // The neighbour in the list must stay locked, which shows that the bonus opens one character
    // and not all from there on.
    EXPECT_FALSE(StoredCharacter(r, 29)._unlockState);
    EXPECT_TRUE(Sent(r, AnalyticsConst::KEY_044));
    // A character day moves the count on from 7 to 8 just as an item day does.
    EXPECT_EQ(Saved(r, "TOTAL_LOGIN_DAY"), "8");
    EXPECT_EQ(Watched(r, "Canvas/ItemGetUI")["active"], false);
    EXPECT_EQ(Watched(r, "Canvas/LoginBonusUI")["active"], false);
}

TEST(LoginBonusScenario, APotionBonusStopsAtNinetyNine) {
    // Day 29 gives 10 red potions.
    const ScenarioResult r =
        Play(Make(R"({"TUTORIAL_CLASSIC": "1", "TOTAL_LOGIN_DAY": "29", "START_DAY": "16",
                      "LAST_GET_DATE": "20251231", "RED_PORTION": "95"})",
                  std::string(kHome) + kClaim,
                  R"(["Canvas/ItemGetUI/ItemNum", "Canvas/ItemGetUI/ItemName"])"))
            .result;
    ASSERT_PASSED(r);
    // 95 + 10 would be 105, and the stored count stops at 99. The window checked below still
    // announces the full grant of 10, not the 4 that were added.
    EXPECT_EQ(Saved(r, "RED_PORTION"), "99");
    EXPECT_EQ(Field(Watched(r, "Canvas/ItemGetUI/ItemName"), "Text", "text"), "RED PORTION");
    EXPECT_EQ(Field(Watched(r, "Canvas/ItemGetUI/ItemNum"), "Text", "text"), "\u00d7 10");
    EXPECT_TRUE(Heard(r, "se", "SE_Unlock"));
}

// The first save has neither a login count nor a claim date, so the run begins at day 1. Both
// launches use the default clock and share a folder, which makes them fall on the same day.
TEST(LoginBonusScenario, ClaimedOnceADayASecondLaunchThatDayOffersNothing) {
    const auto folder = FreshFolder();
    Scenario first = Make(R"({"TUTORIAL_CLASSIC": "1", "COIN": "50"})",
                          std::string(kHome) + kClaim + R"(, {"snapshot": "received"},
        {"click": "Canvas/ItemGetUI/Close"}, {"seconds": 2.0})",
                          R"(["Canvas/CoinBar/CoinText", "Canvas/ItemGetUI"])");
    first.dataDir = folder;
    const ScenarioResult claimed = Play(first).result;
    // The extra 10 frames give the calendar a chance to appear before its absence is checked.
    Scenario second = Make("{}", std::string(kHome) + R"(, {"frames": 10})", R"(["Canvas/LoginBonusUI"])");
    second.dataDir = folder;
    const ScenarioResult again = Play(second).result;
    // Removed before the assertions, so that a failed one, which leaves the test at once, does not
    // leave the folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_PASSED(claimed);
    ASSERT_PASSED(again);
    // Day 1: 100 coins, counted up on the home screen once the received window closes.
    EXPECT_EQ(claimed.report["snapshots"][1]["watch"]["Canvas/ItemGetUI"]["active"], true);
    // 50 + 100 = 150. The 2 s waited after closing the window cover the label's hold and count, so
    // by now it agrees with the save.
    EXPECT_EQ(Field(Watched(claimed, "Canvas/CoinBar/CoinText"), "Text", "text"), "150");
    EXPECT_EQ(Saved(claimed, "COIN"), "150");
    EXPECT_TRUE(Sent(claimed, AnalyticsConst::KEY_038));
    EXPECT_EQ(Watched(again, "Canvas/LoginBonusUI")["active"], false);
    // The first launch moved the count from day 1 to 2 and paid once. The same numbers after the
    // second launch show that it paid nothing.
    EXPECT_EQ(Saved(again, "TOTAL_LOGIN_DAY"), "2");
    EXPECT_EQ(Saved(again, "COIN"), "150");
}

// The times are the same as for a purchase, measured from the closing of the window: old balance
// at 0.6 s, three values on the way, new balance at 1.9 s. Here the count goes upwards.
TEST(LoginBonusScenario, ClosingTheCoinDaysWindowCountsTheHomeCoinLabelUp) {
    const std::string steps = std::string(kHome) + kClaim + R"(, {"click": "Canvas/ItemGetUI/Close"},
        {"frames": 36}, {"snapshot": "0.6 s"}, {"frames": 18}, {"snapshot": "0.9 s"}, {"frames": 18},
        {"snapshot": "1.2 s"}, {"frames": 18}, {"snapshot": "1.5 s"}, {"frames": 24}, {"snapshot": "1.9 s"})";
    // Day 1 pays 100 coins.
    const ScenarioResult r =
        Play(Make(R"({"TUTORIAL_CLASSIC": "1", "COIN": "50"})", steps, R"(["Canvas/CoinBar/CoinText"])"))
            .result;
    ASSERT_PASSED(r);
    const auto& snapshots = r.report["snapshots"];
    // Six, because the claim steps take a snapshot of the calendar before the five timed ones.
    // That is why the count is read from index 1 to 5.
    ASSERT_EQ(snapshots.size(), 6u);
    ExpectCounted(snapshots, 1, 5, "Canvas/CoinBar/CoinText", 50, 150);
}

TEST(LoginBonusScenario, APotionGrantShowsInTheClosetsCounts) {
    // Day 29 gives 10 red potions; the closet then shows 13 of them.
    const std::string steps = std::string(kHome) + kClaim + R"(, {"click": "Canvas/ItemGetUI/Close"},
        {"click": "Canvas/ScrollHomeUI2/Closet"}, {"until": "scene == Cloak", "max_frames": 5}, {"frames": 10})";
    const ScenarioResult r =
        Play(
            Make(R"({"TUTORIAL_CLASSIC": "1", "REACH_STAGE": "10", "TOTAL_LOGIN_DAY": "29", "START_DAY": "16",
                      "LAST_GET_DATE": "20251231", "RED_PORTION": "3", "BLUE_PORTION": "4"})",
                 steps, R"(["Canvas/TopBar/RedText", "Canvas/TopBar/BlueText"])"))
            .result;
    ASSERT_PASSED(r);
    // 3 + 10 = 13. The blue count is there to show that the grant touches just the one colour: 4
    // stays 4, padded to "04".
    EXPECT_EQ(Field(Watched(r, "Canvas/TopBar/RedText"), "Text", "text"), "13");
    EXPECT_EQ(Field(Watched(r, "Canvas/TopBar/BlueText"), "Text", "text"), "04");
}

// --- the clear panel's coins and potion offer ---------------------------------------------------

// The first stage cleared: the clear panel opens with its coins flying to the counter.
constexpr const char* kClear = R"({"until": "classic.walker != null", "max_frames": 180}, {"seconds": 1.0},
    {"tap": [540, 1500]}, {"tap_object": "FireWall"}, {"until": "active Canvas/ClearUI == true", "max_frames": 700})";

// Shared by the tests that follow the coins. The icon and the coins are watched for their screen
// rectangles, and the two labels for their numbers.
constexpr const char* kCoins = R"(["Canvas/ClearUI/ClearCoin/CoinResult", "Canvas/CoinBar/CoinText",
    "Canvas/ClearUI/ClearCoin/Coin1", "Canvas/ClearUI/ClearCoin/Coin2", "Canvas/ClearUI/ClearCoin/Coin3",
    "Canvas/CoinBar/CoinIcon"])";

// The centre of a watched UI object's rectangle on the screen.
Vec2 CentreOf(const OrderedJson& watched) {
    // The rectangle is read as x, y, width and height, so [100, 200, 40, 60] has its centre at
    // (120, 230).
    const OrderedJson& r = watched.at("screenRect");
    return {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
}

// Needs an entry that has an "active" flag, so the path must be in the watch list and the object
// must exist.
bool ShownAtSnapshot(const OrderedJson& snapshot, const std::string& path) {
    return snapshot["watch"][path]["active"].get<bool>();
}

TEST(ClearCoinsScenario, CoinsFlyToTheCounterOneAfterAnotherThenTheResultAndTheCounterCountUp) {
    // A first clear of stage 1 pays 25; the doubling video another 25, counted on the panel from 25;
    // the next-stage button counts the counter from 100 to 150.
    const std::string steps = std::string(kClear) + R"(, {"frames": 10}, {"snapshot": "first coin"},
        {"frames": 42}, {"snapshot": "second coin"}, {"frames": 42}, {"snapshot": "third coin"},
        {"frames": 60}, {"snapshot": "landed"},
        {"click": "Canvas/ClearUI/RewardsCoin"}, {"until": "ads.showing == null", "max_frames": 320},
        {"frames": 15}, {"snapshot": "result 0.25 s"}, {"frames": 18}, {"snapshot": "result 0.55 s"},
        {"frames": 18}, {"snapshot": "result 0.85 s"}, {"frames": 18}, {"snapshot": "result done"},
        {"click": "Canvas/ClearUI/NextStage"}, {"snapshot": "counter pressed"}, {"frames": 15},
        {"snapshot": "counter 0.25 s"}, {"frames": 18}, {"snapshot": "counter 0.55 s"}, {"frames": 18},
        {"snapshot": "counter 0.85 s"}, {"frames": 18}, {"snapshot": "counter done"})";
    const ScenarioResult r = Play(Make(R"({"TUTORIAL_CLASSIC": "1", "COIN": "100"})", steps, kCoins)).result;
    ASSERT_PASSED(r);
    const auto& s = r.report["snapshots"];
    // The later checks use fixed positions: 0 to 3 are the flights, 4 to 7 the result on the panel
    // and 8 to 12 the counter. A snapshot added or removed among the steps shifts them all.
    ASSERT_EQ(s.size(), 13u);
    const std::string coin1 = "Canvas/ClearUI/ClearCoin/Coin1", coin2 = "Canvas/ClearUI/ClearCoin/Coin2",
                      coin3 = "Canvas/ClearUI/ClearCoin/Coin3";
    // For one snapshot, which of the three coins is to be visible.
    struct Flight {
        std::size_t snapshot;
        bool first, second, third;
    };
    // The snapshots lie 10, 52 and 94 frames after the panel opens, 0.7 s apart, and each must
    // catch a different coin alone. By the fourth, 60 frames later, none is visible.
    for (const Flight f : {Flight{0, true, false, false}, Flight{1, false, true, false},
                           Flight{2, false, false, true}, Flight{3, false, false, false}}) {
        SCOPED_TRACE(s[f.snapshot]["label"].get<std::string>());
        EXPECT_EQ(ShownAtSnapshot(s[f.snapshot], coin1), f.first);
        EXPECT_EQ(ShownAtSnapshot(s[f.snapshot], coin2), f.second);
        EXPECT_EQ(ShownAtSnapshot(s[f.snapshot], coin3), f.third);
    }
    // Layout places the coins: in flight the first has left its place on the panel for the icon;
    // landed, each is back in its place.
    const Vec2 icon = CentreOf(s[0]["watch"]["Canvas/CoinBar/CoinIcon"]);
    const Vec2 rest = CentreOf(s[3]["watch"][coin1]);
    // The coin must have covered more than a fifth of its way: with 500 between its place and the
    // icon, its centre has to be closer than 400. Its place is taken from the snapshot after
    // landing, since in the first one it is already moving.
    EXPECT_LT(glm::distance(CentreOf(s[0]["watch"][coin1]), icon), 0.8f * glm::distance(rest, icon));
    // At the first snapshot these two have not started yet, so their rectangles there are their
    // places on the panel. After flying they must be back in exactly the same ones.
    for (const std::string& coin : {coin2, coin3})
        EXPECT_EQ(s[3]["watch"][coin]["screenRect"], s[0]["watch"][coin]["screenRect"]) << coin;
    // Counted over the whole run, so neither the panel's result nor the counter may play this
    // sound while counting.
    int landings = 0;
    for (const auto& clip : r.report["audio"]["heard"]["se"]) landings += clip == "SE_Coins" ? 1 : 0;
    EXPECT_EQ(landings, 3) << "one coin sound per coin";

    // The result counts from 25 and ends with its sign; the counter counts from the old balance.
    const std::string result = "Canvas/ClearUI/ClearCoin/CoinResult";
    // ExpectCounted does not fit here: there is no snapshot of the plain 25 at the start, and the
    // final text has a sign, which ShownAt turns into -1. The three values in between are checked
    // directly and the end is compared as text.
    for (std::size_t i = 4; i < 7; ++i) {
        SCOPED_TRACE(s[i]["label"].get<std::string>());
        EXPECT_GT(ShownAt(s[i], result), 25);
        EXPECT_LT(ShownAt(s[i], result), 50);
        // The snapshot before the first of these belongs to the flights, so comparing starts with
        // the second.
        if (i > 4) {
            EXPECT_GT(ShownAt(s[i], result), ShownAt(s[i - 1], result));
        }
    }
    EXPECT_EQ(Field(s[7]["watch"][result], "Text", "text"), "+50");
    // Unlike the closet's label, this counter has no hold: it shows 100 right at the press and has
    // already moved 0.25 s later. 100 + 25 + 25 = 150.
    ExpectCounted(s, 8, 12, "Canvas/CoinBar/CoinText", 100, 150);
    EXPECT_EQ(Saved(r, "COIN"), "150");
}

TEST(ClearCoinsScenario, TheFirstCoinReachesTheCounterIconOnTheScreen) {
    // Snapshot 0 shows the coins in their places before the panel opens.
    std::string steps =
        R"({"until": "classic.walker != null", "max_frames": 180}, {"snapshot": "at rest"}, )" +
        std::string(kClear);
    // Twelve samples 4 frames apart follow the coin for 48 frames, 0.8 s. The moment of landing
    // need not be known; one sample near the end of the flight is enough.
    for (int i = 0; i < 12; ++i) steps += R"(, {"frames": 4}, {"snapshot": "flying"})";
    const ScenarioResult r = Play(Make(R"({"TUTORIAL_CLASSIC": "1", "COIN": "100"})", steps, kCoins)).result;
    ASSERT_PASSED(r);
    const std::string coin1 = "Canvas/ClearUI/ClearCoin/Coin1";
    const Vec2 icon = CentreOf(r.report["snapshots"][0]["watch"]["Canvas/CoinBar/CoinIcon"]);
    const Vec2 rest = CentreOf(r.report["snapshots"][0]["watch"][coin1]);
    // Starts at the full distance, so a coin that is never seen in flight fails the check at the
    // end instead of passing by default.
    float nearest = glm::distance(rest, icon);
    for (const auto& snapshot : r.report["snapshots"])
        if (ShownAtSnapshot(snapshot, coin1))
            nearest = std::min(nearest, glm::distance(CentreOf(snapshot["watch"][coin1]), icon));
    EXPECT_LT(nearest, 0.1f * glm::distance(rest, icon)) << "the flight ends on the icon";
}

// The button is pressed 20 frames into the coins' flight, and the second snapshot comes 0.5 s
// later while the counter runs. That puts overlapping animations into the comparison, where a
// dependence on real time or on unseeded chance would show.
TEST(ClearCoinsScenario, TheSameClearTwiceGivesTheSameReport) {
    const std::string steps = std::string(kClear) + R"(, {"frames": 20}, {"snapshot": "flying"},
        {"click": "Canvas/ClearUI/NextStage"}, {"frames": 30}, {"snapshot": "counting"})";
    const Scenario scenario =
        Make(R"({"TUTORIAL_CLASSIC": "1", "COIN": "100", "RED_PORTION": "2"})", steps, kCoins);
    const ScenarioResult first = Play(scenario).result;
    const ScenarioResult second = Play(scenario).result;
    ASSERT_PASSED(first);
    // The whole reports are compared as text, so sounds, events, snapshots and the order of their
    // entries must agree, not just the final balance.
    EXPECT_EQ(first.report.dump(), second.report.dump());
}

// Blue potions are held in each case, so an offer that looked at the wrong colour would show up
// with "0" red ones.
TEST(ClearCoinsScenario, TheRedPotionOfferShowsOnlyWithRedPotionsAndTheirCount) {
    struct Case {
        const char* red;
        bool offered;
    };
    for (const Case c : {Case{"0", false}, Case{"7", true}, Case{"99", true}}) {
        SCOPED_TRACE(c.red);
        const ScenarioResult r =
            Play(Make(std::string(R"({"TUTORIAL_CLASSIC": "1", "BLUE_PORTION": "5", "RED_PORTION": ")") +
                          c.red + "\"}",
                      std::string(kClear) + R"(, {"frames": 5})",
                      R"(["Canvas/ClearUI/RedPortion", "Canvas/ClearUI/RedPortion/Count",
                          "Canvas/ClearUI/RedPortion/Lock"])"))
                .result;
        ASSERT_PASSED(r);
        EXPECT_EQ(Watched(r, "Canvas/ClearUI/RedPortion")["active"], c.offered);
        // Without an offer there is no count or lock worth checking.
        if (!c.offered) continue;
        // The Classic scene's potion button is the red one, whatever blue is held.
        EXPECT_EQ(Field(Watched(r, "Canvas/ClearUI/RedPortion"), "PortionButton", "portionNum"),
                  std::stoi(c.red));
        // Padded to two digits as in the closet: "7" is shown as "07", "99" as it is.
        EXPECT_EQ(Field(Watched(r, "Canvas/ClearUI/RedPortion/Count"), "Text", "text"),
                  std::string(c.red).size() == 1 ? std::string("0") + c.red : std::string(c.red));
        EXPECT_EQ(Watched(r, "Canvas/ClearUI/RedPortion/Lock")["active"], false);
    }
}

// --- the lives panel ----------------------------------------------------------------------------

constexpr const char* kLives =
    R"(["Canvas/ScrollHomeUI2/LifePanel/Life3", "Canvas/ScrollHomeUI2/LifePanel/Life4",
    "Canvas/ScrollHomeUI2/LifePanel/Life5", "Canvas/ScrollHomeUI2/LifePanel/NextLife"])";

// Turns seconds after the run's default start into the text form in which the save keeps times.
// Going through LifeClock keeps the tests free of that format; Stamp(0) is the start itself.
std::string Stamp(std::int64_t secondsAfterStart) {
    return LifeClock::TicksToStamp(kStartTicks + secondsAfterStart * kTicksPerSecond);
}

// Starts with three lives and the refill time at the clock's start. Each advance of 600 s is one
// whole interval, so the lives go from 3 to 4 to 5, with the home screen open throughout.
TEST(LifePanelScenario, ALifeComesBackEachTenMinutesOfClockWhileTheHomeScreenShows) {
    const std::string steps = std::string(kHome) + R"(, {"snapshot": "three"}, {"advance_clock": 600},
        {"frames": 2}, {"snapshot": "four"}, {"advance_clock": 600}, {"frames": 2})";
    const ScenarioResult r =
        Play(Make(SaveWith(R"("LIFE": "3", "TIME": ")" + Stamp(0) + "\""), steps, kLives)).result;
    ASSERT_PASSED(r);
    const auto& three = r.report["snapshots"][0]["watch"];
    // The icons are switched on up to the number of lives, so an active third and an inactive
    // fourth mean exactly three.
    EXPECT_EQ(three["Canvas/ScrollHomeUI2/LifePanel/Life3"]["active"], true);
    EXPECT_EQ(three["Canvas/ScrollHomeUI2/LifePanel/Life4"]["active"], false);
    // The scenario's clock stands still between its steps: a whole interval to go.
    EXPECT_EQ(Field(three["Canvas/ScrollHomeUI2/LifePanel/NextLife"], "Text", "text"), "10:00");
    const auto& four = r.report["snapshots"][1]["watch"];
    EXPECT_EQ(Field(four["Canvas/ScrollHomeUI2/LifePanel/NextLife"], "Text", "text"), "10:00")
        << "a refill below the maximum starts the next interval at once";
    EXPECT_EQ(four["Canvas/ScrollHomeUI2/LifePanel/Life4"]["active"], true);
    EXPECT_EQ(four["Canvas/ScrollHomeUI2/LifePanel/Life5"]["active"], false);
    EXPECT_EQ(Watched(r, "Canvas/ScrollHomeUI2/LifePanel/Life5")["active"], true);
    // Five is the maximum: the countdown gives way to a word once no refill is pending.
    EXPECT_EQ(Field(Watched(r, "Canvas/ScrollHomeUI2/LifePanel/NextLife"), "Text", "text"), "FULL");
    EXPECT_EQ(Saved(r, "LIFE"), "5");
}

// The first launch stores two lives stamped with the start time. The second finds them in the
// folder with its clock 25 minutes on: 25 / 10 gives two whole intervals, so 2 + 2 = 4. The local
// date is the same, so the claim stored in the first save still keeps the calendar closed.
TEST(LifePanelScenario, ARestartWithTheClockMovedOnRefillsWhatIsDueAndRestartsTheClockAtTheRefill) {
    const auto folder = FreshFolder();
    Scenario first = Make(SaveWith(R"("LIFE": "2", "TIME": ")" + Stamp(0) + "\""), kHome, kLives);
    first.dataDir = folder;
    const ScenarioResult before = Play(first).result;
    // 25 minutes later: two lives due, the five minutes left over do not count.
    Scenario second = Make("{}", kHome, kLives, R"({"utc": "2026-01-01T00:25:00Z", "local_date": 20260101})");
    second.dataDir = folder;
    const ScenarioResult after = Play(second).result;
    std::filesystem::remove_all(folder);
    ASSERT_PASSED(before);
    ASSERT_PASSED(after);
    // The first run is far shorter than an interval, so it must not give a life itself; otherwise
    // the second result would prove nothing.
    EXPECT_EQ(Saved(before, "LIFE"), "2");
    EXPECT_EQ(Saved(after, "LIFE"), "4");
    EXPECT_EQ(Watched(after, "Canvas/ScrollHomeUI2/LifePanel/Life4")["active"], true);
    EXPECT_EQ(Watched(after, "Canvas/ScrollHomeUI2/LifePanel/Life5")["active"], false);
    const auto stamp = LifeClock::StampToTicks(Saved(after, "TIME"));
    // The conversion can come back empty, so it is checked before the value is used below.
    ASSERT_TRUE(stamp);
    // Back to whole seconds since the start; the division drops any fraction.
    const std::int64_t refilledAt = (*stamp - kStartTicks) / kTicksPerSecond;
    // 25 minutes are 1500 s. Had the clock restarted at the last full interval, the stamp would
    // read 1200 and fail here.
    EXPECT_GE(refilledAt, 25 * 60) << "the clock restarts when the refill happens, not at the last interval";
    // The upper bound leaves 30 s for the launch itself, so the stamp must come from this start
    // and lie between 1500 and 1529.
    EXPECT_LT(refilledAt, 25 * 60 + 30);
}

}  // namespace
}  // namespace ew
