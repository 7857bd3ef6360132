/*
 * Carries out the tool's commands by opening a stage in a StagePlayer, playing or drawing it, and
 * printing what came of it. Run, thumb and solve share one path: the name is resolved to a
 * catalogue key, the player is built, and a start error ends the command with status 1. Prove does
 * this for a range of numbers with a new player for each, turning bad input of one stage into a
 * failed count instead of an end to the command. InputError from the other commands goes up to the
 * caller.
 */
#include "StageCommands.h"

#include <algorithm>
#include <cstdio>

#include "app/Application.h"

#include "StageIndex.h"

namespace ew::stagetool {

namespace {

// From this stage on a single tap must never clear.
constexpr int kFirstStageOfManyTaps = 21;
constexpr double kMinNegativeSeconds = 15;
// What the "Load" list names at the place of a stage that has not landed yet.
constexpr const char* kPlaceholderKey = "Stage/Template/Placeholder";

// The taps a run is to make: none when noTaps is set, even if a file is given too; then the file
// given; then the stored solution of a numbered stage. The tutorial passes the number test because
// an optional holding 0 still has a value.
std::vector<TapAction> SolutionFor(const RunOptions& o) {
    if (o.noTaps) return {};
    if (o.solution) return LoadSolution(*o.solution);
    const auto number = StageNumber(o.stage);
    if (!number) throw InputError("'" + o.stage + "' is no Classic stage: give --solution FILE or --no-taps");
    const auto file = SolutionFile(*number);
    std::error_code error;
    // The overload with an error code answers false where the other could throw, so a path that
    // cannot be examined ends in the same InputError as an absent file.
    if (!std::filesystem::is_regular_file(file, error))
        throw InputError("stage " + StageLabel(*number) + " has no solution file " + file.filename().string() +
                         ": give --solution FILE or --no-taps");
    return LoadSolution(file);
}

}  // namespace

// "7" becomes "Stage/Template/007", while "Burnables" comes back unchanged. Whether the key exists
// is settled only when a StagePlayer is built with it.
std::string ResolveStage(const std::string& keyOrName) {
    const auto number = StageNumber(keyOrName);
    return number ? TemplateKey(*number) : keyOrName;
}

int RunCommand(const RunOptions& o) {
    // Read before the stage is opened, so a bad solution file is told without building anything.
    const std::vector<TapAction> taps = SolutionFor(o);
    PlayerOptions options;
    options.windowed = o.windowed;
    StagePlayer stage(ResolveStage(o.stage), options);
    if (stage.startError()) {
        std::printf("error: %s\n", stage.startError()->c_str());
        return 1;
    }
    const RunResult r = stage.Play(taps, o.maxSeconds);
    std::printf("%s\n", Describe(r).c_str());
    // Needs its own test: with noTaps an error is also "not a clear" and would pass below as the
    // expected outcome. A death or a time-out with noTaps does return 0.
    if (r.outcome == Outcome::Error) return 1;
    // With a solution the walker is to reach the goal; with no taps it is not.
    return (r.outcome == Outcome::Clear) != o.noTaps ? 0 : 1;
}

int ThumbCommand(const std::string& stageName, const std::filesystem::path& out) {
    PlayerOptions options;
    // Makes the player load image contents, which a run without a picture does not ask for.
    options.draws = true;
    StagePlayer stage(ResolveStage(stageName), options);
    if (stage.startError()) {
        std::printf("error: %s\n", stage.startError()->c_str());
        return 1;
    }
    // No Play comes before this, so the picture shows the stage with no solution tap made.
    if (const auto error = stage.app().Screenshot(out)) {
        std::printf("error: %s\n", error->c_str());
        return 1;
    }
    std::printf("%s\n", out.string().c_str());
    return 0;
}

// The status depends only on whether a clearing sequence was found; errors met during the search
// are printed but do not change it.
int SolveCommand(const SolveOptions& o) {
    StagePlayer stage(ResolveStage(o.stage));
    if (stage.startError()) {
        std::printf("error: %s\n", stage.startError()->c_str());
        return 1;
    }
    const SearchResult found = Search(stage, o.search);
    std::string objects;
    for (const std::string& path : found.tappables) objects += (objects.empty() ? "" : ", ") + path;
    std::printf("%zu tappable objects: %s\n", found.tappables.size(), objects.c_str());
    for (const std::string& error : found.errors) std::printf("error: %s\n", error.c_str());
    if (found.depth < 0) {
        std::printf("no sequence of up to %d taps clears (%d runs)\n", o.search.maxTaps, found.runs);
        return 1;
    }
    std::printf("%zu sequences of %d taps clear (%d runs):\n", found.clears.size(), found.depth, found.runs);
    for (const Found& f : found.clears)
        std::printf("%s: %s\n", Describe(f.result).c_str(), DescribeTaps(f.taps).c_str());
    return 0;
}

// Each stage in the range ends in exactly one of the three counts, and a failure does not stop the
// stages after it.
int ProveCommand(const ProveOptions& o) {
    const std::vector<std::string> listed = LoadListKeys();
    int proven = 0, failed = 0, waiting = 0;
    for (int n = o.first; n <= o.last; ++n) {
        const std::string label = n == kTutorial ? StageLabel(n) : StageLabel(n) + " " + LevelName(n);
        const std::string key = TemplateKey(n);
        // A list shorter than the range gives an empty name, which matches neither the key nor the
        // placeholder, so the stage fails.
        const std::string inList = n < static_cast<int>(listed.size()) ? listed[n] : std::string();
        std::error_code error;
        const bool hasFile = std::filesystem::is_regular_file(TemplateFile(n), error);
        // Only prints and counts; each caller must go on to the next stage itself, or the stage
        // would be counted twice.
        auto fail = [&](const std::string& why) {
            std::printf("%s: FAILED: %s\n", label.c_str(), why.c_str());
            ++failed;
        };
        // Until a stage lands the list names the placeholder at its place; any other key there is
        // a stage the game would play under the wrong number.
        const bool waitingInList = inList == kPlaceholderKey;
        if (!hasFile) {
            if (waitingInList) {
                std::printf("%s: not a stage yet: no %s, the Load list names '%s'\n", label.c_str(),
                            TemplateFile(n).filename().string().c_str(), inList.c_str());
                ++waiting;
            } else {
                fail("the Load list names '" + inList + "' here but there is no " +
                     TemplateFile(n).filename().string());
            }
            continue;
        }
        if (inList != key && !waitingInList) {
            fail("the Load list names '" + inList + "' here, not " + key);
            continue;
        }
        // A stage whose file is there while the list still names the placeholder is proven all the
        // same, and its line says so.
        const std::string note = inList == key ? "" : " (the Load list names '" + inList + "' here)";
        std::vector<TapAction> solution;
        if (!std::filesystem::is_regular_file(SolutionFile(n), error)) {
            fail("no solution file solutions/" + SolutionFile(n).filename().string() + note);
            continue;
        }
        try {
            solution = LoadSolution(SolutionFile(n));
        } catch (const InputError& e) {
            fail(e.what());
            continue;
        }
        // Optional so that the player can be built inside the try block and still be used after
        // it; it is gone before the next stage opens.
        std::optional<StagePlayer> stage;
        try {
            stage.emplace(key);
        } catch (const InputError& e) {
            fail(e.what());
            continue;
        }
        if (stage->startError()) {
            fail(*stage->startError());
            continue;
        }
        // The runs that must not clear get twice the stored solution's time, at least kMinNegativeSeconds:
        // most of them never end on their own, and a clear that slow is no stage's idea.
        const RunResult stored = stage->PlayForked({solution}, o.maxSeconds, 1).front();
        // With the default 30 seconds, a solution of 4 s gives 15, one of 12 s gives 24, and one
        // of 20 s is held to 30.
        const double negativeSeconds =
            std::min(o.maxSeconds, std::max(kMinNegativeSeconds, 2 * stored.seconds));
        // Index 0 is the solution, 1 the run with no taps, and from 2 on the single taps; results
        // keeps the same places.
        std::vector<std::vector<TapAction>> runs{solution, {}};
        const bool manyTaps = n >= kFirstStageOfManyTaps;
        // The stage is still at its first Play frame here, as PlayForked plays copies and leaves
        // this player unplayed.
        const std::vector<std::string> tappables = stage->Tappables();
        if (manyTaps)
            for (auto& single : Sequences(tappables, kDefaultTimings, 1)) runs.push_back(std::move(single));
        std::vector<RunResult> results{stored};
        const std::vector<std::vector<TapAction>> negatives(runs.begin() + 1, runs.end());
        for (RunResult& r : stage->PlayForked(negatives, negativeSeconds, o.jobs)) results.push_back(std::move(r));
        std::string faults;
        auto fault = [&](const std::string& what) { faults += (faults.empty() ? "" : "; ") + what; };
        if (results[0].outcome != Outcome::Clear) fault("the stored solution does not clear: " + Describe(results[0]));
        // Death and time-out are both fine for a run that must not clear; an error is a fault
        // because it proves nothing.
        if (results[1].outcome == Outcome::Clear || results[1].outcome == Outcome::Error)
            fault("with no taps: " + Describe(results[1]));
        for (std::size_t i = 2; i < runs.size(); ++i)
            if (results[i].outcome == Outcome::Clear || results[i].outcome == Outcome::Error)
                fault("the single tap " + DescribeTaps(runs[i]) + ": " + Describe(results[i]));
        if (!faults.empty()) {
            fail(faults + note);
            continue;
        }
        std::string singles;
        if (manyTaps) singles = "; none of " + std::to_string(runs.size() - 2) + " single taps clears";
        std::printf("%s: proven: solution %s; no taps: %s%s%s\n", label.c_str(), Describe(results[0]).c_str(),
                    Describe(results[1]).c_str(), singles.c_str(), note.c_str());
        ++proven;
        // Lets progress be seen during a long range even when the output is not a terminal.
        std::fflush(stdout);
    }
    std::printf("%d proven, %d failed, %d not stages yet (stages %s-%s)\n", proven, failed, waiting,
                StageLabel(o.first).c_str(), StageLabel(o.last).c_str());
    return failed == 0 ? 0 : 1;
}

}  // namespace ew::stagetool
