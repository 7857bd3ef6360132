#pragma once
// The tool's commands; each returns the process exit status (0 the expected outcome, 1 otherwise)
// and throws InputError for bad input (status 2).
#include <filesystem>
#include <optional>
#include <string>

#include "StageSearch.h"

namespace ew::stagetool {

// What a run gets when not told: a stage's stored solution clears well within it.
inline constexpr double kDefaultMaxSeconds = 30;

struct RunOptions {
    std::string stage;
    std::optional<std::filesystem::path> solution;
    bool noTaps = false;
    double maxSeconds = kDefaultMaxSeconds;
    bool windowed = false;
};
int RunCommand(const RunOptions& options);

struct SolveOptions {
    std::string stage;
    SearchOptions search;
};
int SolveCommand(const SolveOptions& options);

struct ProveOptions {
    int first = 0;
    int last = 100;
    int jobs = 1;
    double maxSeconds = kDefaultMaxSeconds;
};
int ProveCommand(const ProveOptions& options);

// Draws the stage as the game shows it at the first Play frame into a PNG file.
int ThumbCommand(const std::string& stage, const std::filesystem::path& out);

// The catalogue key of a stage given by number, name or key ("7", "Tutorial", "Burnables").
std::string ResolveStage(const std::string& keyOrName);

}  // namespace ew::stagetool
