/*
 * Plays a checked Scenario frame by frame against a headless Application and gathers a JSON
 * report. The constructor registers the built-in conditions, locators and hooks; Begin refuses
 * what cannot run, writes the save keys and opens the scene; PlayStep wraps Play, turning a
 * returned reason or an exception into a failed step; End assembles the report. Frames are all
 * played through RunFrames, which counts them, calls the watchers and sets stopped_, the flag that
 * ends the current step and blocks later ones. Conditions, hooks and the stop condition therefore
 * have to be in place before Begin, and End comes last.
 */
#include "app/ScenarioRunner.h"

#include <cmath>

#include "app/Application.h"
#include "app/ClassicScenarioHooks.h"
#include "app/NetScenarioHooks.h"
#include "app/VersusScenarioHooks.h"
#include "app/StageOpen.h"
#include "app/WatchReport.h"
#include "foundation/SaveData.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/World.h"
#include "platform/render/ObjectLocator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLocate.h"
#include "platform/ui/UiSystem.h"
#include "services/AnalyticsManager.h"

namespace ew {

// Blanks inside the text are kept: "  a b" gives "a b". Text of blanks alone gives an empty
// string, which the parsers treat as a missing part.
std::string TrimCondition(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

namespace {

// "scene == NAME": the active scene.
ScenarioRunner::ConditionParser SceneIs(World& world) {
    // The parser and the tests it returns hold the world by reference, so the world must outlive
    // both. Returning nullopt hands the text on to the next parser.
    return [&world](std::string_view text) -> std::optional<std::function<bool()>> {
        const std::string t = TrimCondition(text);
        if (t.rfind("scene", 0) != 0) return std::nullopt;
        const auto eq = t.find("==");
        // Only blanks may stand between "scene" and "==". In "scene == Main" eq is 6, the part
        // from 5 is one blank and the name starts after position 8; "sceneX == Main" leaves "X"
        // there and is not this kind.
        if (eq == std::string::npos || TrimCondition(t.substr(5, eq - 5)) != "") return std::nullopt;
        const std::string name = TrimCondition(t.substr(eq + 2));
        if (name.empty()) return std::nullopt;
        return [&world, name] { return world.activeSceneName() == name; };
    };
}

// "log contains TEXT": any log line so far contains TEXT.
ScenarioRunner::ConditionParser LogContains(World& world) {
    return [&world](std::string_view text) -> std::optional<std::function<bool()>> {
        const std::string t = TrimCondition(text);
        const std::string prefix = "log contains ";
        if (t.rfind(prefix, 0) != 0 || t.size() == prefix.size()) return std::nullopt;
        // Only the ends of the whole condition were trimmed, so extra blanks before TEXT belong to
        // what is searched for.
        const std::string needle = t.substr(prefix.size());
        // Each test scans the log from its start, so a line logged before the until step began
        // also meets the condition.
        return [&world, needle] {
            for (const std::string& line : world.logLines())
                if (line.find(needle) != std::string::npos) return true;
            return false;
        };
    };
}

// "text PATH == VALUE": the Text on the object at PATH (as World::Find takes it, inactive objects
// too) shows exactly VALUE (in double quotes when it has leading or trailing blanks);
// "active PATH == true|false": whether an active object is at PATH (false once it is removed).
ScenarioRunner::ConditionParser ObjectIs(World& world) {
    return [&world](std::string_view text) -> std::optional<std::function<bool()>> {
        const std::string t = TrimCondition(text);
        const bool isText = t.rfind("text ", 0) == 0;
        const bool isActive = t.rfind("active ", 0) == 0;
        if (!isText && !isActive) return std::nullopt;
        // The first " == " with its blanks splits the text, so VALUE may contain another one but
        // PATH may not. An empty VALUE has to be written as "": without the quotes the trimmed
        // text loses the blank after "==" and is refused.
        const auto eq = t.find(" == ");
        if (eq == std::string::npos) return std::nullopt;
        // 5 and 7 are the lengths of "text " and "active ". In "active A == true" eq is 8, so one
        // character is taken from position 7: "A".
        const std::string path = TrimCondition(t.substr(isText ? 5 : 7, eq - (isText ? 5 : 7)));
        std::string expected = TrimCondition(t.substr(eq + 4));
        // A value in double quotes is taken as written, blanks included: text X == " LEVEL 1".
        if (expected.size() >= 2 && expected.front() == '"' && expected.back() == '"')
            expected = expected.substr(1, expected.size() - 2);
        if (path.empty() || (isActive && expected != "true" && expected != "false")) return std::nullopt;
        if (isText)
            return [&world, path, expected] {
                // The object is looked up again at each test, because it may be created or removed
                // between frames. A missing object or one without a Text counts as not met, so an
                // until step goes on waiting.
                const GameObject* o = world.Find(path, true);
                const Text* label = o ? o->GetComponent<Text>() : nullptr;
                return label && label->text == expected;
            };
        return [&world, path, on = expected == "true"] {
            const GameObject* o = world.Find(path, true);
            // A path with no object counts as inactive, so "active X == false" also holds when X
            // was never there.
            return (o && o->activeInHierarchy()) == on;
        };
    };
}

}  // namespace

// The lambdas keep a reference to the application, so it must outlive the runner. The setters can
// replace the locators and the screenshot taker later, and conditions added afterwards are tried
// after these.
ScenarioRunner::ScenarioRunner(Application& app) : app_(app) {
    AddCondition(SceneIs(app.world()));
    AddCondition(LogContains(app.world()));
    AddCondition(ObjectIs(app.world()));
    SetUiLocator([&app](const std::string& path) {
        UiLocation at = UiLocate(app.world(), path);
        return ScreenPoint{at.point, at.error};
    });
    SetObjectLocator([&app](const std::string& path) {
        ObjectScreenPoint at = LocateObjectOnScreen(app.world(), path, app.screenSize());
        return ScreenPoint{at.point, at.error};
    });
    SetScreenshotTaker([&app](const std::filesystem::path& path) { return app.Screenshot(path); });
    AddClassicScenarioHooks(*this, app.world(), app.screenSize());
    AddNetScenarioHooks(*this, app.world(), app.settings().version);
    AddVersusScenarioHooks(*this, app.world());
}

std::function<bool()> ScenarioRunner::ParseCondition(const std::string& text) const {
    // The first parser that accepts the text wins, so the order of registration matters where two
    // kinds overlap. The empty function returned below means no parser knew it.
    for (const auto& parser : conditions_)
        if (auto test = parser(text)) return *test;
    return nullptr;
}

// The order within a frame matters: watchers run before the stop condition, so it can judge what
// they have just recorded, and the frame that stops the run is still counted and watched. Once
// stopped_ is set, further calls play nothing.
void ScenarioRunner::RunFrames(int count) {
    for (int i = 0; i < count && !stopped_; ++i) {
        app_.HeadlessFrame();
        ++frames_;
        for (const auto& watcher : watchers_) watcher();
        stopped_ = stop_ && stop_();
    }
}

void ScenarioRunner::Tap(Vec2 topLeftPixels) {
    app_.QueuePointer(PointerAction::Down, topLeftPixels);
    // Press and release fall in separate frames, so the game sees the pointer held for one frame
    // and a full tap costs two.
    RunFrames(1);
    // A run stopped on the pointer's down frame still lifts it, so the input ends as a tap does.
    app_.QueuePointer(PointerAction::Up, topLeftPixels);
    if (!stopped_) RunFrames(1);
}

std::optional<std::string> ScenarioRunner::Play(const ScenarioStep& s) {
    if (auto* f = std::get_if<step::Frames>(&s)) {
        RunFrames(f->count);
    } else if (auto* sec = std::get_if<step::Seconds>(&s)) {
        // Frames are counted at 60 a second and rounded to the nearest: 0.5 seconds give 30
        // frames, 0.01 gives 1 and 0.005 gives none.
        RunFrames(static_cast<int>(std::lround(sec->seconds * 60.0)));
    } else if (auto* tap = std::get_if<step::Tap>(&s)) {
        Tap(tap->point);
    } else if (auto* click = std::get_if<step::Click>(&s)) {
        // The place is worked out when the step is played, so a moving object is tapped where it
        // is now. A failed lookup ends the step before any input is queued.
        ScreenPoint p = uiLocator_(click->path);
        if (!p.point) return p.error;
        Tap(*p.point);
    } else if (auto* to = std::get_if<step::TapObject>(&s)) {
        ScreenPoint p = objectLocator_(to->path);
        if (!p.point) return p.error;
        Tap(*p.point);
    } else if (auto* until = std::get_if<step::Until>(&s)) {
        const auto test = ParseCondition(until->condition);
        // The condition is tested before the first frame, so one that already holds costs none.
        // With maxFrames 3 it is tested four times, with a frame between tests, and the step fails
        // after the last. A stop ends the loop without a failure.
        for (int i = 0; !test() && !stopped_; ++i) {
            if (i == until->maxFrames)
                return "condition '" + until->condition + "' not met within " +
                       std::to_string(until->maxFrames) + " frames";
            RunFrames(1);
        }
    } else if (auto* clock = std::get_if<step::AdvanceClock>(&s)) {
        // No frame is played here, so the game meets the new time in the next step that plays one.
        app_.AdvanceClock(clock->seconds);
    } else if (auto* shot = std::get_if<step::Screenshot>(&s)) {
        if (auto error = screenshotTaker_(shot->path)) return *error;
    } else if (auto* net = std::get_if<step::Net>(&s)) {
        if (auto error = netStepPlayer_(*net)) return *error;
    } else if (auto* typed = std::get_if<step::Type>(&s)) {
        UiSystem* ui = app_.world().GetSystem<UiSystem>();
        // Without a focused field the text would have nowhere to go, so the step fails and plays
        // no frame.
        if (!ui || !ui->focusedField()) return std::string("no input field has the focus");
        ui->TypeText(typed->text);
        RunFrames(1);
    } else if (std::holds_alternative<step::Key>(s)) {
        // The name is not looked at because Parse admits only "Escape". Without a UiSystem the
        // step still plays its frame.
        if (UiSystem* ui = app_.world().GetSystem<UiSystem>()) ui->RequestBack();
        RunFrames(1);
    } else if (auto* focus = std::get_if<step::Focus>(&s)) {
        app_.SetFocused(focus->focused);
    } else if (auto* ads = std::get_if<step::Ads>(&s)) {
        // In a world without the built-in network the step does nothing and still passes.
        if (auto* network = app_.world().GetSystem<TestAdNetwork>()) network->SetMode(ads->mode);
    }
    // A snapshot step only records (in PlayStep).
    return std::nullopt;
}

ScenarioResult ScenarioRunner::Run(const Scenario& scenario) {
    Begin(scenario);
    for (std::size_t i = 0; i < scenario.steps.size(); ++i)
        if (!PlayStep(i, scenario.steps[i])) break;
    // End is reached after a failed step too, so such a run still gives a full report.
    return End();
}

// The checks come before the first change: a throw here leaves the save file unwritten and the
// scene unopened. Steps handed straight to PlayStep do not pass through these checks.
void ScenarioRunner::Begin(const Scenario& scenario) {
    // Refuse what cannot run before anything runs.
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        const ScenarioStep& s = scenario.steps[i];
        const std::string where = scenario.source + ": " + DescribeStep(i, s) + ": ";
        if (std::holds_alternative<step::Click>(s) && !uiLocator_)
            throw ScenarioError(where + "click needs the UI toolkit, which this build does not have yet");
        if (std::holds_alternative<step::TapObject>(s) && !objectLocator_)
            throw ScenarioError(where + "tap_object needs a camera, which this build does not have yet");
        if (std::holds_alternative<step::Net>(s) && !netStepPlayer_)
            throw ScenarioError(where + "net needs the realtime client, which this runner was not given");
        if (std::holds_alternative<step::Screenshot>(s) && !screenshotTaker_)
            throw ScenarioError(where + "screenshot needs the renderer, which this runner was not given");
        // The condition is parsed only to see that some parser knows it; Play parses it again when
        // the step's turn comes.
        if (auto* until = std::get_if<step::Until>(&s); until && !ParseCondition(until->condition))
            throw ScenarioError(where + "unknown condition '" + until->condition + "'");
    }
    if (!app_.world().scenes().Find(scenario.scene))
        throw ScenarioError(scenario.source + ": field 'scene': unknown scene '" + scenario.scene + "'");
    std::optional<std::string> stageKey;
    if (scenario.stage) {
        const auto* catalogue = app_.world().GetSystem<AssetCatalogue>();
        // The scenario may give a key or a name; both come back as the key OpenStage takes. An
        // empty result means either an unknown stage or no catalogue, and the message tells which.
        if (catalogue) stageKey = FindStageTemplate(*catalogue, *scenario.stage);
        if (!stageKey)
            throw ScenarioError(scenario.source + ": field 'stage': " +
                                (catalogue ? UnknownStageMessage(*catalogue, *scenario.stage)
                                           : "no asset catalogue to find stage templates in"));
    }
    if (!scenario.save.empty()) {
        // Through the store itself, so the game finds a real save file as a player's device holds it.
        SaveData& save = SaveData::Of(app_.world());
        // This precedes the opening of the scene, so code that reads the save on load finds these
        // values. Keys the scenario does not give are left alone.
        for (const auto& [key, value] : scenario.save) save.SetString(key, value);
        save.Save();
    }
    // PlayStep and End read the source and the watch list from this copy, so the caller's scenario
    // need not outlive Begin.
    scenario_ = scenario;
    result_ = ScenarioResult{};
    failed_ = OrderedJson();
    snapshots_ = OrderedJson::array();
    if (stageKey)
        OpenStage(app_.world(), *stageKey);
    else
        app_.world().LoadSceneNow(scenario.scene);
}

bool ScenarioRunner::PlayStep(std::size_t i, const ScenarioStep& played) {
    // After a failure or a stop each further call returns false at once, so a caller that ignores
    // the result plays nothing more.
    if (!result_.passed || stopped_) return false;
    std::optional<std::string> reason;
    // An exception thrown during the step becomes its failure reason, so the caller can still get
    // a report from End.
    try {
        reason = Play(played);
    } catch (const std::exception& e) {
        reason = std::string("the game stopped with an error: ") + e.what();
    }
    // Recorded after the step has succeeded, so the objects are shown as they are once it is done.
    // A snapshot step is recorded even with an empty watch list, for its label and frame; a
    // screenshot adds an entry only when something is watched.
    if (!reason && (std::holds_alternative<step::Snapshot>(played) ||
                    (std::holds_alternative<step::Screenshot>(played) && !scenario_.watch.empty()))) {
        OrderedJson shot{{"step", i}, {"frame", frames_}};
        if (const auto* snap = std::get_if<step::Snapshot>(&played)) shot["label"] = snap->label;
        shot["watch"] = WatchObjects(app_.world(), scenario_.watch);
        snapshots_.push_back(std::move(shot));
    }
    if (reason) {
        failed_ = OrderedJson{{"index", i}, {"reason", *reason}};
        result_.passed = false;
        result_.message = scenario_.source + ": " + DescribeStep(i, played) + ": " + *reason;
        return false;
    }
    // A step cut short by the stop condition returns false although it passed; the caller tells
    // the two cases apart by stopped().
    return !stopped_;
}

ScenarioResult ScenarioRunner::End() {
    // The result, and further down the snapshots, are moved out of the runner, so End is to be
    // called once for each Begin.
    ScenarioResult result = std::move(result_);
    result.stopped = stopped_;
    // Read before the log is taken: a first use that finds an unreadable file logs it.
    SaveData& save = SaveData::Of(app_.world());
    // Starting from an explicit object makes an empty save appear as {} and not as null.
    OrderedJson saved = OrderedJson::object();
    for (const std::string& key : save.Keys()) saved[key] = save.GetString(key, "");
    OrderedJson& report = result.report;
    report["frames"] = frames_;
    report["scene"] = app_.world().activeSceneName();
    report["log"] = app_.world().logLines();
    report["failed_step"] = failed_;
    report["save"] = std::move(saved);
    if (const auto* analytics = app_.world().GetSystem<AnalyticsManager>())
        report["analytics"] = analytics->Sent();
    // The sections receive the report with the entries above already in it and may read or replace
    // them. The watch and snapshots entries are written afterwards, so a section using those names
    // would be overwritten when they are present.
    for (const auto& section : sections_) section(report);
    if (!scenario_.watch.empty()) report["watch"] = WatchObjects(app_.world(), scenario_.watch);
    if (!snapshots_.empty()) report["snapshots"] = std::move(snapshots_);
    return result;
}

}  // namespace ew
