/*
 * Builds tap sequences by backtracking over objects and timings, then plays them depth by depth
 * through the forking player. Each depth goes to PlayForked as one batch, whose results come back
 * in the same order and are sorted into clears and errors. Deeper sequences are built only while
 * none has cleared.
 */
#include "StageSearch.h"

#include <functional>

namespace ew::stagetool {

std::vector<std::vector<TapAction>> Sequences(const std::vector<std::string>& objects,
                                              const std::vector<int>& timings, int taps) {
    std::vector<std::vector<TapAction>> out;
    std::vector<TapAction> current;
    std::vector<bool> used(objects.size(), false);
    std::function<void(std::size_t)> extend = [&](std::size_t firstTiming) {
        if (static_cast<int>(current.size()) == taps) {
            out.push_back(current);
            return;
        }
        for (std::size_t t = firstTiming; t < timings.size(); ++t)
            for (std::size_t o = 0; o < objects.size(); ++o) {
                if (used[o]) continue;
                used[o] = true;
                current.push_back({timings[t], objects[o]});
                // Passing t on, not t + 1, lets another object share this timing while frames
                // never go backwards: A and B at 5 and 60 with two taps give six sequences, from
                // A@5 B@5 to B@60 A@60.
                extend(t);
                current.pop_back();
                used[o] = false;
            }
    };
    extend(0);
    return out;
}

std::string DescribeTaps(const std::vector<TapAction>& taps) {
    if (taps.empty()) return "(no taps)";
    std::string text;
    for (const TapAction& tap : taps) text += (text.empty() ? "" : " ") + tap.tap + "@" + std::to_string(tap.frame);
    return text;
}

SearchResult Search(StagePlayer& player, const SearchOptions& options) {
    SearchResult result;
    result.tappables = player.Tappables();
    for (int depth = 0; depth <= options.maxTaps; ++depth) {
        const auto runs = Sequences(result.tappables, options.timings, depth);
        // Depth 0 yields one empty sequence, so an empty batch means more taps than objects, or no
        // timings; deeper batches would be empty too.
        if (runs.empty()) break;
        const auto outcomes = player.PlayForked(runs, options.maxSeconds, options.jobs);
        result.runs += static_cast<int>(runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (outcomes[i].outcome == Outcome::Clear) result.clears.push_back({runs[i], outcomes[i]});
            if (outcomes[i].outcome == Outcome::Error)
                result.errors.push_back(DescribeTaps(runs[i]) + ": " + outcomes[i].detail);
        }
        if (!result.clears.empty()) {
            result.depth = depth;
            break;
        }
    }
    return result;
}

}  // namespace ew::stagetool
