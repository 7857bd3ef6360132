#pragma once
// A scripted headless run: the starting state (data folder, clock, random seed, scene) and the
// steps to play. Format v1 is documented in the README.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ads/TestAdMode.h"
#include "platform/core/DataFile.h"
#include "platform/core/Math.h"

namespace ew {

// A scenario file that cannot be run; the message names the file and the field or step.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace step {
struct Frames {
    int count;
};
struct Seconds {
    double seconds;
};
struct Tap {
    Vec2 point;
};  // pixels of the scenario's screen, origin top-left
struct Click {
    std::string path;
};
struct TapObject {
    std::string path;
};
struct Until {
    std::string condition;
    int maxFrames;
};
struct AdvanceClock {
    double seconds;
};
struct Screenshot {
    std::filesystem::path path;
};  // absolute, or relative to the file's folder
struct Ads {
    TestAdMode mode;
};  // the ad network answers so from now on
struct Snapshot {
    std::string label;
};  // the watched objects as they are now, into the report
// The realtime client: an action ("connect", "join", "leave", "disconnect"), or property changes
// of the room and the local player (JSON values; null removes a key).
struct Net {
    std::string action;
    OrderedJson room;
    OrderedJson player;
};
// Text typed into the focused input field, as a keyboard enters it (the field keeps the focus).
struct Type {
    std::string text;
};
// A key pressed and released: "Escape" (a phone's back key) is the one the game answers.
struct Key {
    std::string name;
};
// The window's focus lost (false) or back (true).
struct Focus {
    bool focused;
};
}  // namespace step

using ScenarioStep = std::variant<step::Frames, step::Seconds, step::Tap, step::Click, step::TapObject,
                                  step::Until, step::AdvanceClock, step::Screenshot, step::Ads,
                                  step::Snapshot, step::Net, step::Type, step::Key, step::Focus>;

struct Scenario {
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;
    static constexpr const char* kDefaultUtc = "2026-01-01T00:00:00Z";
    static constexpr int kDefaultLocalDate = 20260101;

    std::string source;
    std::optional<std::filesystem::path> dataDir;  // absolute, or relative to the file's folder
    std::string utc = kDefaultUtc;
    int localDate = kDefaultLocalDate;
    std::uint32_t seed = 0;
    // The screen in pixels: taps, clicks, object taps and screenshots use it, and canvases scale to it.
    int screenWidth = kScreenWidth;
    int screenHeight = kScreenHeight;
    std::string scene;
    // A stage template (key or name) the run opens the Classic scene on, through the start-up
    // scene; then `scene` is the start-up scene.
    std::optional<std::string> stage;
    std::vector<ScenarioStep> steps;
    // Object paths whose state the report shows at the end and at each screenshot and snapshot.
    std::vector<std::string> watch;
    // Save keys with their stored strings, written to the save file before the run in the file's order.
    std::vector<std::pair<std::string, std::string>> save;
    // The built-in ad network's mode and the placements that report no fill.
    TestAdMode ads = TestAdMode::Ready;
    std::set<std::string> adsNoFill;

    // Throws ScenarioError naming the field ("steps[2].until").
    // An OrderedJson keeps the file's order of the save keys.
    static Scenario Parse(const OrderedJson& doc, const std::string& source);
    static Scenario Load(const std::filesystem::path& file);
};

// A short description of a step for messages: "steps[3] (until)".
std::string DescribeStep(std::size_t index, const ScenarioStep& step);

}  // namespace ew
