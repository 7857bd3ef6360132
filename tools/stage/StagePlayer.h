#pragma once
// One stage played headless through the game's own Application and scenario runner: the stage is
// opened as a scenario's "stage" run is, played until the walker is released (the start tap) and
// then given tap actions at frames counted from the first Play frame, exactly the steps a scenario
// would take. A run ends at its outcome: the walker reaches the goal, dies, or the time runs out.
//
// The player can fork: the process that stands at the first Play frame makes copies of itself,
// each playing one set of taps, so the load and the start are paid once for many runs.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ew {
class Application;
class ScenarioRunner;
}  // namespace ew

namespace ew::stagetool {

// Bad input to the tool (an unknown stage, a malformed solution file): exit status 2.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A tap of a solution: the frame counted from the first Play frame (0), and the object's path
// under the stage's root.
struct TapAction {
    int frame = 0;
    std::string tap;
};

enum class Outcome { Clear, Death, TimeOut, Error };

struct RunResult {
    Outcome outcome = Outcome::Error;
    // Death: what killed the walker ("Trap 'Spikes/Spike 1'"); Error: why the run could not be played.
    std::string detail;
    double seconds = 0;  // game time from the first Play frame to the outcome
};

// "clear 6.52 s", "death: Trap 'Spikes' 3.10 s", "time-out 30.00 s".
std::string Describe(const RunResult& result);

struct PlayerOptions {
    bool windowed = false;  // show the run in a window, at the game's pace
    bool draws = false;     // pictures keep their pixels, so the player can take screenshots
    int screenWidth = 1080;  // the headless screen in pixels (taps scale with it)
    int screenHeight = 1920;
    // Threads reading asset files: 0 when the player will fork.
    int assetWorkerThreads = 0;
};

class StagePlayer {
public:
    // Opens the stage (a catalogue key or name) and plays up to the first Play frame; throws
    // InputError for a stage that is no template.
    StagePlayer(const std::string& stageKey, PlayerOptions options = {});
    ~StagePlayer();
    StagePlayer(const StagePlayer&) = delete;
    StagePlayer& operator=(const StagePlayer&) = delete;

    // Why the stage never reached Play (it did not build, no walker, the start tap did nothing).
    const std::optional<std::string>& startError() const { return startError_; }
    // The paths under the stage's root of the objects a tap acts on (their tag has a row in the
    // tap fire table), active at the first Play frame, in tree order, each path once.
    std::vector<std::string> Tappables() const;

    // Plays the taps from the first Play frame on, for at most maxSeconds of game time after it.
    // Plays in this process: a player plays one run.
    RunResult Play(const std::vector<TapAction>& taps, double maxSeconds);

    // Plays each run in a copy of this process standing at the first Play frame, at most jobs at once,
    // and returns the results in the order of the runs. Falls back to running them here, one after
    // another, in fresh players, when the process holds more than one thread.
    std::vector<RunResult> PlayForked(const std::vector<std::vector<TapAction>>& runs, double maxSeconds,
                                      int jobs);

    Application& app() { return *app_; }

private:
    struct Witness;
    // What the walker came to, as last seen (each frame, and as its object goes).
    struct Verdict {
        bool clear = false;
        bool dead = false;
        bool gone = false;
        std::string killer;
    };
    void Observe();
    std::string stageKey_;
    PlayerOptions options_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<ScenarioRunner> runner_;
    std::optional<std::string> startError_;
    double playStart_ = 0;  // the game time of the first Play frame
    std::size_t nextStep_ = 0;
    bool played_ = false;
    bool windowClosed_ = false;
    Verdict verdict_;
};

// Reads a solution file ({"format": 1, "actions": [{"frame": F, "tap": PATH}, ...]}); the actions
// in frame order. Throws InputError naming the file and the field.
std::vector<TapAction> LoadSolution(const std::filesystem::path& file);

}  // namespace ew::stagetool
