/*
 * Add keeps the states sorted by strictly increasing time and marks a jump on the later state of a
 * pair. Sample relies on both: it divides by time differences and reads the marks without
 * measuring distances again. DropBefore trims the old end as playback advances.
 */
#include "platform/net/NetInterpolation.h"

#include <algorithm>
#include <cmath>

namespace ew {

bool NetInterpolationBuffer::IsJump(const State& from, const State& to) const {
    return glm::distance(from.pose.position, to.pose.position) > options_.teleportDistance;
}

bool NetInterpolationBuffer::Add(double time, const NetPose& pose) {
    if (!std::isfinite(time)) return false;
    auto at = std::lower_bound(states_.begin(), states_.end(), time,
                               [](const State& s, double t) { return s.time < t; });
    if (at != states_.end() && at->time == time) return false;
    at = states_.insert(at, State{time, pose, false});
    // Out of order, the new state may also stand between two that were neighbours.
    if (at != states_.begin()) at->teleport = IsJump(*std::prev(at), *at);
    // The follower's mark was measured against its old neighbour. With limit 5, positions 0 and 8
    // are a jump; inserting 4 between them clears it.
    if (std::next(at) != states_.end()) std::next(at)->teleport = IsJump(*at, *std::next(at));
    while (states_.size() > std::max<std::size_t>(options_.capacity, 2)) states_.pop_front();
    return true;
}

std::optional<NetPose> NetInterpolationBuffer::Sample(double time) const {
    if (states_.empty()) return std::nullopt;
    if (time <= states_.front().time) return states_.front().pose;
    const State& last = states_.back();
    if (time >= last.time) {
        // Across a jump the difference in position is no speed, so the pose holds.
        if (states_.size() < 2 || last.teleport) return last.pose;
        const State& before = states_[states_.size() - 2];
        const double ahead = std::min(time - last.time, options_.extrapolationLimit);
        const Vec3 velocity = (last.pose.position - before.pose.position) / static_cast<float>(last.time - before.time);
        return NetPose{last.pose.position + velocity * static_cast<float>(ahead), last.pose.rotation};
    }
    // The first state later than the moment; the one before it is in force.
    const auto next = std::upper_bound(states_.begin(), states_.end(), time,
                                       [](double t, const State& s) { return t < s.time; });
    // The early returns leave a time strictly between first and last, so both neighbours exist.
    const State& a = *std::prev(next);
    const State& b = *next;
    if (b.teleport) return a.pose;
    const float u = static_cast<float>((time - a.time) / (b.time - a.time));
    return NetPose{glm::mix(a.pose.position, b.pose.position, u), glm::slerp(a.pose.rotation, b.pose.rotation, u)};
}

// With states at 1, 2, 3, 4 and time 3.5, only 1 goes: 3 is in force and 2 gives its speed.
void NetInterpolationBuffer::DropBefore(double time) {
    while (states_.size() > 2 && states_[2].time <= time) states_.pop_front();
}

}  // namespace ew
