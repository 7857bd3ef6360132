#pragma once
// Plays a Scenario against a headless Application and builds its report.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Scenario.h"

namespace ew {

class Application;
using OrderedJson = nlohmann::ordered_json;

// A condition's text without the blanks and tabs around it.
std::string TrimCondition(std::string_view text);

struct ScenarioResult {
    OrderedJson report;
    bool passed = true;
    std::string message;  // why the run stopped early; empty when it passed
    bool stopped = false;  // the stop condition held, so the steps after it were not played
};

class ScenarioRunner {
public:
    // A condition test built from its text, or std::nullopt when the text is not this kind.
    using ConditionParser = std::function<std::optional<std::function<bool()>>(std::string_view text)>;
    // Adds a section to the report once the run is over.
    using ReportSection = std::function<void(OrderedJson& report)>;
    // Where a step's object is on the screen (pixels, origin top-left), or an error text.
    struct ScreenPoint {
        std::optional<Vec2> point;
        std::string error;
    };
    using Locator = std::function<ScreenPoint(const std::string& path)>;
    // Writes a PNG of the screen; the reason when it cannot.
    using ScreenshotTaker = std::function<std::optional<std::string>(const std::filesystem::path& path)>;

    explicit ScenarioRunner(Application& app);

    void AddCondition(ConditionParser parser) { conditions_.push_back(std::move(parser)); }
    void AddReportSection(ReportSection section) { sections_.push_back(std::move(section)); }
    // Called after every frame the run plays.
    void AddFrameWatcher(std::function<void()> watcher) { watchers_.push_back(std::move(watcher)); }
    // Plays a net step; the reason when it fails.
    using NetStepPlayer = std::function<std::optional<std::string>(const step::Net&)>;
    void SetNetStepPlayer(NetStepPlayer player) { netStepPlayer_ = std::move(player); }
    // The UI toolkit answers click steps, the camera tap_object steps; without them those steps
    // are refused before the run starts.
    void SetUiLocator(Locator locator) { uiLocator_ = std::move(locator); }
    void SetObjectLocator(Locator locator) { objectLocator_ = std::move(locator); }
    // The renderer answers screenshot steps; without it they are refused before the run starts.
    void SetScreenshotTaker(ScreenshotTaker taker) { screenshotTaker_ = std::move(taker); }

    // Checked after every frame: once it holds, the step being played ends there and no further
    // step is played (the run still passes). Tools use it to end a run at its outcome.
    void SetStopCondition(std::function<bool()> stop) { stop_ = std::move(stop); }

    // Checks every step (throws ScenarioError naming it), opens the scene, plays the steps.
    // The same as Begin, PlayStep for each step until one returns false, and End.
    ScenarioResult Run(const Scenario& scenario);

    // A run step by step, for a caller that decides the steps as it goes: Begin checks the
    // scenario's steps and opens its scene; PlayStep plays one step (of the scenario or any other,
    // index naming it in messages) and returns false when it failed or the stop condition held;
    // End writes the report.
    void Begin(const Scenario& scenario);
    bool PlayStep(std::size_t index, const ScenarioStep& step);
    ScenarioResult End();
    bool stopped() const { return stopped_; }
    long long frames() const { return frames_; }

private:
    std::function<bool()> ParseCondition(const std::string& text) const;
    void Tap(Vec2 topLeftPixels);
    void RunFrames(int count);
    std::optional<std::string> Play(const ScenarioStep& step);

    Application& app_;
    std::vector<ConditionParser> conditions_;
    std::vector<ReportSection> sections_;
    NetStepPlayer netStepPlayer_;
    std::vector<std::function<void()>> watchers_;
    Locator uiLocator_;
    Locator objectLocator_;
    ScreenshotTaker screenshotTaker_;
    std::function<bool()> stop_;
    long long frames_ = 0;
    bool stopped_ = false;
    // The run between Begin and End.
    Scenario scenario_;
    ScenarioResult result_;
    OrderedJson failed_;     // null until a step fails
    OrderedJson snapshots_;  // the watched objects at each snapshot step (and screenshot, when watched)
};

}  // namespace ew
