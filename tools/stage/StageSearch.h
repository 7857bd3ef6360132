#pragma once
// The search for tap sequences that clear a stage: sequences over the stage's tappable objects,
// each tap at one of a few timings, shortest first.
#include <string>
#include <vector>

#include "StagePlayer.h"

namespace ew::stagetool {

// Frames after the first Play frame at which the search taps when not told otherwise: at once
// (before the walker has made a step), after a second, after two seconds.
inline const std::vector<int> kDefaultTimings{5, 60, 120};

struct SearchOptions {
    int maxTaps = 1;
    std::vector<int> timings = kDefaultTimings;  // increasing
    double maxSeconds = 30;
    int jobs = 1;
};

struct Found {
    std::vector<TapAction> taps;
    RunResult result;
};

struct SearchResult {
    std::vector<std::string> tappables;
    int runs = 0;        // sequences played
    int depth = -1;      // taps of the shortest clearing sequences; -1 when none clears
    std::vector<Found> clears;  // every clearing sequence of that depth
    std::vector<std::string> errors;  // runs that could not be played
};

// Every sequence of exactly `taps` taps: timings in order (taps at one timing follow each other at
// once), each object tapped at most once.
std::vector<std::vector<TapAction>> Sequences(const std::vector<std::string>& objects,
                                              const std::vector<int>& timings, int taps);

// Plays the sequences of 0, 1, ... maxTaps taps, each depth in parallel copies of the player's
// process, and stops at the first depth at which any clears.
SearchResult Search(StagePlayer& player, const SearchOptions& options);

// "FireWall@60 IceWall@120", "(no taps)".
std::string DescribeTaps(const std::vector<TapAction>& taps);

}  // namespace ew::stagetool
